// The machine's identity: an 8-byte hardware fingerprint from the first network interface's
// hardware address, the 16-letter computer id derived from it, and GUIDs that combine the
// fingerprint with the time and a random number.
#pragma once

#include "core/base/str.h"

// Bytes 0 to 5: the hardware address in its own order; bytes 6 and 7: 0. Without a readable
// address both 32-bit words are 0xDEADBEEF. Always returns true.
bool GetHardwareFingerprint(long long& fingerprint);

// Four words: fingerprint word 0, word 1, the time in seconds, rand(). Returns the last.
long qzGenerateGUID(long* words);
// The four words as 32 lower-case hexadecimal digits.
str qzGenerateGUIDStr();
// 16 characters from "@" to "_" and "B" to "P".
str qzGetComputerId();

// The folder that lists the network interfaces ("/sys/class/net"); tests point it elsewhere.
void qzSetNetworkInterfaceRoot(str folder);
