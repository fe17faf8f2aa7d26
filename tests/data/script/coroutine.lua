-- Hands the host a function that it runs as the script's coroutine.
steps = 0
return function()
    steps = 1
    coroutine.yield()
    steps = 2
    coroutine.yield()
    steps = 3
end
