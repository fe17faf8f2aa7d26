// A particle member as scripts hold it: the low 16 bits are a signed base, the high 16 bits a size in
// floats. A base of 0 or more is the member's float offset in every particle; -k names the k-th data
// source.
#pragma once

#include <cstdint>

using ParticleMember = int32_t;

inline ParticleMember MakeParticleMember(int base, unsigned size) {
    return static_cast<ParticleMember>((uint32_t(size & 0xFFFF) << 16) | (uint32_t(base) & 0xFFFF));
}
inline int16_t ParticleMemberBase(ParticleMember member) {
    return static_cast<int16_t>(uint32_t(member) & 0xFFFF);
}
inline uint16_t ParticleMemberSize(ParticleMember member) {
    return static_cast<uint16_t>(uint32_t(member) >> 16);
}
