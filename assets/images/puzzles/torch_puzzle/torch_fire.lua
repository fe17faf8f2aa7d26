-- The torch's flame: warm specks rise from the emitter ("dLocus", the torch's place) and fade
-- within a third of a second; the puzzle sets the effect's alpha as the torch lights and dies,
-- and moves the emitter toward a draught hole. It runs until the puzzle goes.
SetTexture("torch_fire")
SetBlendMode(kBlendAdditiveAlpha)

RequireVelocity()
pLife = Allocate(1)  -- seconds since birth
SetNumParticles(90)

pPosition:Init(dLocus + f2dRadius(fRange(0, 4)))
pVelocity:Init(dUp * 70 + f2dRadius(fRange(0, 10)))
pColor:Init(Color(1, 0.65, 0.2, 1))
pScale:Init(fRange(0.8, 1.3))
pLife:Init(0)

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pLife:Anim(pLife + fTimeScale(1))
pScale:Anim(pScale - fTimeScale(1.8))
pColor:Anim(fAlpha(pColor, fFade(pLife, 1, 0.15, 1, 0.35, 0)))
Anim(fExpire(fGreaterEqual(pLife, 0.35)))

local rate = NewParticleGenerator()

function Update(seconds)
    Spawn(rate(160, seconds * 1000))
end
