-- A candle flame: small warm specks rise a little above the emitter and fade fast. It runs
-- until it is removed.
SetTexture("flame")
SetBlendMode(kBlendAdditiveAlpha)

RequireVelocity()
pLife = Allocate(1)  -- seconds since birth
SetNumParticles(40)

pPosition:Init(dLocus + f2dRadius(fRange(0, 2)))
pVelocity:Init(dUp * 30 + f2dRadius(fRange(0, 4)))
pColor:Init(Color(1, 0.75, 0.3, 1))
pScale:Init(fRange(0.6, 0.9))
pLife:Init(0)

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pLife:Anim(pLife + fTimeScale(1))
pScale:Anim(pScale - fTimeScale(0.9))
pColor:Anim(fAlpha(pColor, fFade(pLife, 1, 0.2, 1, 0.5, 0)))
Anim(fExpire(fGreaterEqual(pLife, 0.5)))

local rate = NewParticleGenerator()

function Update(seconds)
    Spawn(rate(50, seconds * 1000))
end
