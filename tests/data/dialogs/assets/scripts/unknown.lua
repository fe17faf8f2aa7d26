-- A description of a type nobody registered, holding a known one.
MakeDialog({
    function() DoWindow({ typename = "Nope", name = "ghost", Panel({ name = "orphan", w = 10, h = 10 }) }) end,
    Panel({ name = "after", w = 10, h = 10 }),
})
