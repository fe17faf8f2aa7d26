-- A spark burst: sixty sparks fly out from the emitter, fall, shrink and fade, and the effect ends
-- once the last of them is gone.
SetTexture("spark")
SetBlendMode(kBlendAdditiveAlpha)

RequireVelocity()
pLife = Allocate(1)  -- seconds since birth
SetNumParticles(80)

pPosition:Init(f2dRadius(fRange(0, 4)))
pVelocity:Init(f2dRadius(fRange(60, 180)))
pColor:Init(Color(1, 0.85, 0.4, 1))
pScale:Init(fRange(0.4, 0.9))
pLife:Init(0)

SetUpGravity(140)
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pLife:Anim(pLife + fTimeScale(1))
pScale:Anim(pScale - fTimeScale(0.4))
pColor:Anim(fAlpha(pColor, fFade(pLife, 1, 0.8, 0)))
Anim(fExpire(fGreater(pLife, 0.8)))

local burst = false
local settle = NewTimeout(0.5)

function Update(seconds)
    if not burst then
        Spawn(60)
        burst = true
    end
    if settle(seconds) and GetParticleCount() == 0 then
        Done()
    end
end
