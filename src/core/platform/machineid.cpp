/*
 * Derives an identity for the machine from a network interface's hardware address. A scan of the
 * interface folder picks one interface, its six address bytes are packed into a 64-bit number, and
 * both the computer id and the GUIDs are built from that number. The result is not cached, so each
 * request scans the folder again and a changed root takes effect at once.
 */
#include "core/platform/machineid.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/base/debug.h"

namespace {

str& InterfaceRoot() {
    static str root("/sys/class/net");
    return root;
}

// Reads at most 127 bytes and drops the rest. An empty file succeeds with empty text; if the file
// cannot be opened, out keeps its old value.
bool ReadSmallFile(std::string const& path, std::string* out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buffer[128];
    size_t n = std::fread(buffer, 1, sizeof(buffer) - 1, f);
    std::fclose(f);
    out->assign(buffer, n);
    return true;
}

// "aa:bb:cc:dd:ee:ff" into six bytes.
bool ParseAddress(std::string const& text, unsigned char* bytes) {
    // Parsed into a separate array first, so a malformed address leaves the caller's bytes as they
    // were.
    unsigned int v[6];
    if (std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6)
        return false;
    for (int i = 0; i < 6; ++i) bytes[i] = static_cast<unsigned char>(v[i]);
    return true;
}

bool IsLoopback(std::string const& folder, std::string const& name) {
    if (name == "lo") return true;
    std::string type;
    // ARPHRD_LOOPBACK
    return ReadSmallFile(folder + "/type", &type) && std::atoi(type.c_str()) == 772;
}

// The first non-loopback interface in name order, preferring ones backed by a device (so
// that bridges and virtual links that come and go do not change the machine's identity).
bool FindInterfaceAddress(unsigned char* address) {
    std::string root = InterfaceRoot().c_str();
    DIR* dir = opendir(root.c_str());
    if (!dir) return false;
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    // readdir promises no order; sorting keeps the choice the same from run to run.
    std::sort(names.begin(), names.end());
    std::vector<std::string> physical, other;
    for (auto const& name : names) {
        // stat follows symbolic links, which is what the entries under /sys/class/net normally
        // are; lstat would report the links themselves and the folder test would reject them.
        std::string folder = root + "/" + name;
        struct stat info;
        // Plain files such as "bonding_masters" sit beside the interface folders.
        if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
        if (IsLoopback(folder, name)) continue;
        (stat((folder + "/device").c_str(), &info) == 0 ? physical : other).push_back(folder);
    }
    // With a virtual "br0" and a device-backed "eth0", the front is eth0 despite the name order. A
    // virtual interface is chosen only when no device-backed one exists.
    physical.insert(physical.end(), other.begin(), other.end());
    if (physical.empty()) return false;
    // An interface whose address cannot be read leaves zeros, as an interface without one would.
    std::string text;
    if (ReadSmallFile(physical.front() + "/address", &text)) ParseAddress(text, address);
    return true;
}

void FingerprintWords(unsigned long* words) {
    long long fingerprint = 0;
    GetHardwareFingerprint(fingerprint);
    unsigned long long bits = static_cast<unsigned long long>(fingerprint);
    words[0] = static_cast<unsigned long>(bits & 0xFFFFFFFFull);
    words[1] = static_cast<unsigned long>(bits >> 32);
}

}  // namespace

void qzSetNetworkInterfaceRoot(str folder) {
    InterfaceRoot() = folder;
}

bool GetHardwareFingerprint(long long& fingerprint) {
    unsigned char address[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    if (!FindInterfaceAddress(address)) {
        WriteDbg("MachineId: no network interface under %s", InterfaceRoot().c_str());
        // Machines without a usable interface all share this fingerprint, and therefore the same
        // computer id.
        fingerprint = static_cast<long long>(0xDEADBEEFDEADBEEFull);
        return true;
    }
    unsigned long long bits = 0;
    // Runs from the last byte down so that byte 0 ends up lowest: 01:02:03:04:05:06 gives
    // 0x0000060504030201, which FingerprintWords splits into 0x04030201 and 0x00000605.
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | address[i];
    fingerprint = static_cast<long long>(bits);
    return true;
}

long qzGenerateGUID(long* words) {
    unsigned long fingerprint[2];
    FingerprintWords(fingerprint);
    long now = static_cast<long>(static_cast<uint32_t>(std::time(nullptr)));
    // The generator is not seeded here, so the sequence depends on the program's srand call. Two
    // GUIDs made on one machine in the same second can differ only in this word.
    long random = std::rand();
    words[0] = static_cast<long>(fingerprint[0]);
    words[1] = static_cast<long>(fingerprint[1]);
    words[2] = now;
    words[3] = random;
    return random;
}

str qzGenerateGUIDStr() {
    long words[4];
    qzGenerateGUID(words);
    // The casts match %x, which takes an unsigned int, while long may be 64 bits wide.
    return str::getFormatted("%08x%08x%08x%08x", static_cast<unsigned int>(words[0]),
                             static_cast<unsigned int>(words[1]), static_cast<unsigned int>(words[2]),
                             static_cast<unsigned int>(words[3]));
}

str qzGetComputerId() {
    long long fingerprint = 0;
    GetHardwareFingerprint(fingerprint);
    unsigned char f[8];
    unsigned long long bits = static_cast<unsigned long long>(fingerprint);
    for (int i = 0; i < 8; ++i) f[i] = static_cast<unsigned char>(bits >> (8 * i));
    // These two bytes are zero for a real address, so copies of bytes 3 and 4 take their place
    // before the mixing.
    f[6] = f[3];
    f[7] = f[4];
    char id[17];
    for (int k = 1; k <= 8; ++k) {
        // Mixes each byte with its neighbour, the last with the first through k % 8. The low five
        // bits pick the first character and the top three the second, offset by k: for k = 1, x =
        // 0xA7 splits into 7 and 5, giving 0x47 twice, "GG". Any change here alters the computer
        // id, and with it the developer code computed from it.
        unsigned int x = f[k - 1] ^ f[k % 8];
        id[2 * (k - 1)] = static_cast<char>(0x40 + (x & 31));
        id[2 * (k - 1) + 1] = static_cast<char>(0x41 + k + (x >> 5));
    }
    id[16] = 0;
    return str(id);
}
