-- The shooting gallery's sparks: nothing by itself; each shot asks for a burst
-- ("CreateParticles(20)") at the emitter ("dLocus", set to the shot's point). The sparks fly
-- out, fall and fade within half a second. The effect never ends: the gallery keeps it.
SetTexture("iskra2")
SetBlendMode(kBlendAdditiveAlpha)

RequireVelocity()
pLife = Allocate(1)  -- seconds since birth
SetNumParticles(120)

pPosition:Init(dLocus + f2dRadius(fRange(0, 3)))
pVelocity:Init(f2dRadius(fRange(60, 200)))
pColor:Init(Color(1, 0.8, 0.35, 1))
pScale:Init(fRange(0.4, 0.9))
pLife:Init(0)

SetUpGravity(200)
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pLife:Anim(pLife + fTimeScale(1))
pScale:Anim(pScale - fTimeScale(0.6))
pColor:Anim(fAlpha(pColor, fFade(pLife, 1, 0.5, 0)))
Anim(fExpire(fGreater(pLife, 0.5)))

function Update(seconds)
end
