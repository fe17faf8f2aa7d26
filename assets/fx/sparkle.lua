-- A sparkle: forty bright specks burst out around the emitter ("dLocus", the sprite's place),
-- twinkle while they drift and shrink, and the effect ends once the last of them has faded,
-- about one and a half seconds after it started.
SetTexture("sparkle")
SetBlendMode(kBlendAdditiveAlpha)

RequireVelocity()
pLife = Allocate(1)  -- seconds since birth
SetNumParticles(48)

pPosition:Init(dLocus + f2dRadius(fRange(0, 10)))
pVelocity:Init(f2dRadius(fRange(20, 90)))
pColor:Init(Color(1, 0.95, 0.7, 1))
pScale:Init(fRange(0.6, 1.3))
pLife:Init(0)

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pLife:Anim(pLife + fTimeScale(1))
pScale:Anim(pScale - fTimeScale(0.5))
pColor:Anim(fAlpha(pColor, fFade(pLife, 1, 0.5, 1, 1.1, 0)))
Anim(fExpire(fGreaterEqual(pLife, 1.1)))

local spawned = 0
local settle = NewTimeout(0.4)

function Update(seconds)
    if spawned < 40 then
        local now = math.min(40 - spawned, 20)
        Spawn(now)
        spawned = spawned + now
    end
    if settle(seconds) and GetParticleCount() == 0 then
        Done()
    end
end
