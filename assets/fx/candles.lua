-- A pair of candles as one batch under "gParent": each candle's smoke hangs behind the parent's
-- own particles (layer -1) and its flame in front (layer 0). Positions are in the parent's
-- coordinates; the wicks are 60 units apart.
for _, x in ipairs({-30, 30}) do
    CreateFx({x = x, y = -24, layer = -1, spec = "fx/smoke.lua"})
    CreateFx({x = x, y = 0, layer = 0, spec = "fx/flame.lua"})
end
