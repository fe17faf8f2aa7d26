helperLoads = (helperLoads or 0) + 1
return { answer = 42, name = ... }
