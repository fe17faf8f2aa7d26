-- A panel "w" holding a panel "t" and a panel "b".
MakeDialog({
    Panel({ name = "w", x = 10, y = 20, w = 300, h = 200,
        Panel({ name = "t", x = 5, y = 5, w = 100, h = 20 }),
        Panel({ name = "b", x = 5, y = 50, w = 80, h = 30 }),
    }),
})
