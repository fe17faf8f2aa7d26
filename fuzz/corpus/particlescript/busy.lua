local t = {} for i = 1, 1e9 do t[i % 9] = string.rep("x", 1e6) end
