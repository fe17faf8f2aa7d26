function Update(s) while true do end end
while true do end
