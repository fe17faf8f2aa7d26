-- A steady glow: soft motes rise gently around the emitter, fading in and out, for as long as the
-- effect runs.
SetTexture("glow")
SetBlendMode(kBlendAdditiveAlpha)

RequireVelocity()
pLife = Allocate(1)  -- seconds since birth
SetNumParticles(64)

pPosition:Init(f2dRadius(fRange(0, 12)))
pVelocity:Init(Vec2(0, -14) + f2dRadius(4))
pColor:Init(Color(1, 0.8, 0.45, 0))
pScale:Init(fRange(0.8, 1.4))
pLife:Init(0)

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pLife:Anim(pLife + fTimeScale(1))
pColor:Anim(fAlpha(pColor, fFade(pLife, 0, 0.6, 0.7, 1.2, 0)))
Anim(fExpire(fGreaterEqual(pLife, 1.8)))

local rate = NewParticleGenerator()

function Update(seconds)
    Spawn(rate(30, seconds * 1000))
end
