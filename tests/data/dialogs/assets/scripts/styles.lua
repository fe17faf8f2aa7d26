-- Radio groups and default styles.
MakeDialog({
    Panel({ name = "r1" }),
    BeginGroup(),
    Panel({ name = "r2" }),
    Panel({ name = "r3" }),
    Panel({ name = "box",
        Panel({ name = "before" }),
        SetStyle({ h = 33 }),
        Panel({ name = "styled" }),
    }),
    Panel({ name = "outside" }),
})
