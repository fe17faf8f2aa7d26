-- A thin smoke: soft puffs rise from the emitter along the sprite's "up" ("dUp", the parent's
-- y axis upwards), so a turned parent turns the smoke; they widen and fade. It runs until it
-- is removed.
SetTexture("smoke")
SetBlendMode(kBlendNormal)

RequireVelocity()
pLife = Allocate(1)  -- seconds since birth
SetNumParticles(40)

pPosition:Init(dLocus + f2dRadius(fRange(0, 3)))
pVelocity:Init(dUp * 28 + f2dRadius(fRange(0, 6)))
pColor:Init(Color(0.55, 0.55, 0.58, 0))
pScale:Init(fRange(0.3, 0.5))
pLife:Init(0)

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pLife:Anim(pLife + fTimeScale(1))
pScale:Anim(pScale + fTimeScale(0.35))
pColor:Anim(fAlpha(pColor, fFade(pLife, 0, 0.4, 0.5, 2.2, 0)))
Anim(fExpire(fGreaterEqual(pLife, 2.2)))

local rate = NewParticleGenerator()

function Update(seconds)
    Spawn(rate(12, seconds * 1000))
end
