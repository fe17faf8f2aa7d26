/*
 * Builds a throwaway folder laid out like /sys/class/net, points the machine id code at it, and
 * checks what is derived from the interfaces found there. One value feeds the rest: the 64-bit
 * fingerprint made from an interface address determines the computer id text and the first half of
 * a generated GUID. The interface root has to be set before any of these calls, so the fixture
 * does it ahead of each test body. The last test follows the computer id into the platform
 * configuration, where a settings file can override it.
 */
#include "core/platform/machineid.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/platform/platform.h"

namespace {

class MachineIdTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/velmora-net-XXXXXX";
        mRoot = mkdtemp(pattern);
        qzSetNetworkInterfaceRoot(mRoot.c_str());
    }
    void TearDown() override {
        // Restored before the folder is deleted, so that the root does not keep naming a folder
        // that is gone.
        qzSetNetworkInterfaceRoot("/sys/class/net");
        std::system(("rm -rf '" + mRoot + "'").c_str());
    }
    void AddInterface(std::string const& name, char const* address, bool device, int type = 1) {
        std::string folder = mRoot + "/" + name;
        mkdir(folder.c_str(), 0755);
        if (device) mkdir((folder + "/device").c_str(), 0755);
        Write(folder + "/address", address);
        Write(folder + "/type", std::to_string(type) + "\n");
    }
    // ASSERT_NE returns from the enclosing function, which must therefore return void. A failure
    // here ends this helper but not the test that called it.
    static void Write(std::string const& path, std::string const& text) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    std::string mRoot;
};

}  // namespace

TEST_F(MachineIdTest, FingerprintFromTheFirstInterface) {
    AddInterface("lo", "00:00:00:00:00:00\n", false, 772);
    AddInterface("eth0", "12:34:56:78:9a:bc\n", true);
    AddInterface("wlan0", "ff:ff:ff:ff:ff:ff\n", true);
    // A virtual bridge sorts first by name, but interfaces with a device come first.
    AddInterface("br0", "01:01:01:01:01:01\n", false);
    // A plain file among the interface folders, which the search has to pass over.
    Write(mRoot + "/bonding_masters", "\n");
    long long fingerprint = 0;
    EXPECT_TRUE(GetHardwareFingerprint(fingerprint));
    // The first address byte becomes the lowest byte: 12 ends up as 0x12 at the bottom, bc in bits
    // 40 to 47, and the top 16 bits stay zero.
    EXPECT_EQ(0x0000BC9A78563412ll, fingerprint);
    EXPECT_STREQ("FCBFNEBLFGDMBOHM", qzGetComputerId().c_str());
    EXPECT_STREQ(qzGetComputerId().c_str(), qzGetComputerId().c_str());
    str guid = qzGenerateGUIDStr();
    ASSERT_EQ(32u, guid.length());
    // The text starts with the low 32 bits, 78563412, followed by the high 32 bits, 0000bc9a,
    // matching words 0 and 1 below.
    EXPECT_STREQ("785634120000bc9a", guid.substr(0, 16).c_str());
    long words[4];
    long random = qzGenerateGUID(words);
    EXPECT_EQ(random, words[3]);
    EXPECT_EQ(0x78563412l, words[0]);
    EXPECT_EQ(0x0000bc9al, words[1]);
    // The platform's form fills the same words.
    long platformWords[4] = {};
    TPlatform::GenerateGUID(platformWords);
    EXPECT_EQ(0x78563412l, platformWords[0]);
    EXPECT_EQ(0x0000bc9al, platformWords[1]);
    EXPECT_GE(platformWords[2], words[2]);  // the time in seconds
}

TEST_F(MachineIdTest, NoInterfaceGivesTheFixedFingerprint) {
    AddInterface("lo", "00:00:00:00:00:00\n", false, 772);
    long long fingerprint = 0;
    GetHardwareFingerprint(fingerprint);
    EXPECT_EQ(static_cast<long long>(0xDEADBEEFDEADBEEFull), fingerprint);
    EXPECT_STREQ("QDSCSGQFQH@JQI@I", qzGetComputerId().c_str());
    EXPECT_STREQ("deadbeefdeadbeef", qzGenerateGUIDStr().substr(0, 16).c_str());
    // A root that cannot be opened must give the same id as a folder holding just the loopback
    // entry.
    qzSetNetworkInterfaceRoot("/nonexistent/folder");
    EXPECT_STREQ("QDSCSGQFQH@JQI@I", qzGetComputerId().c_str());
}

TEST_F(MachineIdTest, VirtualInterfacesServeWhenNothingElseExists) {
    Write(mRoot + "/bonding_masters", "\n");
    AddInterface("veth1", "0a:0b:0c:0d:0e:0f\n", false);
    long long fingerprint = 0;
    GetHardwareFingerprint(fingerprint);
    EXPECT_EQ(0x00000F0E0D0C0B0All, fingerprint);
}

TEST_F(MachineIdTest, UnreadableAddressLeavesZeros) {
    AddInterface("eth0", "garbage\n", true);
    // Starts at -1 so that a result of 0 proves the output was written.
    long long fingerprint = -1;
    GetHardwareFingerprint(fingerprint);
    EXPECT_EQ(0ll, fingerprint);
    for (char c : std::string(qzGetComputerId().c_str()))
        EXPECT_TRUE((c >= '@' && c <= '_') || (c >= 'B' && c <= 'P'));
}

TEST_F(MachineIdTest, PlatformStoresTheComputerIdBeforeTheSettingsFile) {
    AddInterface("eth0", "12:34:56:78:9a:bc\n", true);
    char here[4096];
    ASSERT_NE(nullptr, getcwd(here, sizeof(here)));
    // The settings file is looked up relative to the working directory, so the test moves into its
    // own folder. It moves back at the end, before TearDown deletes that folder.
    ASSERT_EQ(0, chdir(mRoot.c_str()));
    {
        TPlatform platform(nullptr);
        EXPECT_STREQ("FCBFNEBLFGDMBOHM", TPlatform::GetConfig(TPlatform::kComputerId, "").c_str());
    }
    // A settings entry replaces the machine id.
    mkdir((mRoot + "/assets").c_str(), 0755);
    Write(mRoot + "/assets/settings.xml", "<settings><computerid>FROMSETTINGS</computerid></settings>\n");
    {
        TPlatform platform(nullptr);
        EXPECT_STREQ("FROMSETTINGS", TPlatform::GetConfig(TPlatform::kComputerId, "").c_str());
    }
    ASSERT_EQ(0, chdir(here));
}
