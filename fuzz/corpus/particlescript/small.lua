pLife = Allocate(1)
SetNumParticles(8)
pLife:Init(fRange(0, 1))
pLife:Anim(pLife + fTimeScale(1))
Anim(fExpire(fGreater(pLife, 2)))
function Update(s) CreateParticles(2) end
