/*
 * Checks three layers: the TBlowfish block cipher, the Base64 functions, and TEncrypt, which
 * combines them behind a text key. The helpers turn hex and strings into the buffers that the
 * calls take. The cipher is tested from single blocks up to padding, and TEncrypt is then compared
 * with a TBlowfish keyed by hand. When TEncrypt works on buffers, a non-zero result is the room
 * needed, while 0 means done.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/crypto/base64.h"
#include "core/crypto/blowfish.h"
#include "core/crypto/encrypt.h"

namespace {

// Takes two digits for a byte, so an odd last digit is dropped: "F0E" gives the one byte 0xF0.
std::vector<unsigned char> FromHex(char const* hex) {
    std::vector<unsigned char> out;
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
        out.push_back(static_cast<unsigned char>(std::stoi(std::string(hex + i, 2), nullptr, 16)));
    return out;
}

// Writes the high half first and in upper case, because the results are compared as text with the
// tables.
std::string ToHex(unsigned char const* p, size_t n) {
    static char const digits[] = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

std::string Encode(std::string const& in) {
    std::string out(Base64EncodeGetLength(in.size()), '?');
    unsigned long n = Base64Encode(&out[0], in.data(), in.size());
    out.resize(n);
    return out;
}

// The length function sees only the character count, not the "=" at the end, so its result is an
// upper bound. The count returned by Base64Decode sets the true size: "Zg==" ends as 1 byte.
std::string Decode(std::string const& in) {
    std::string out(Base64DecodeGetLength(in.size()), '?');
    unsigned long n = Base64Decode(&out[0], in.data(), in.size());
    out.resize(n);
    return out;
}

}  // namespace

// The published Blowfish reference vectors (fixed 8-byte keys, then variable key lengths).
TEST(Blowfish, ReferenceVectors) {
    struct Case {
        char const* key;
        char const* plain;
        char const* cipher;
    } const cases[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
        {"F0E1D2C3B4A59687", "FEDCBA9876543210", "E87A244E2CC85E82"},
        {"F0E1D2C3B4A5968778", "FEDCBA9876543210", "15750E7A4F4EC577"},
        {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210", "05044B62FA52D080"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.key);
        auto key = FromHex(c.key);
        auto block = FromHex(c.plain);
        TBlowfish bf;
        bf.Init(key.data(), static_cast<int>(key.size()));
        bf.EncryptBlocks(block.data(), 8);
        EXPECT_EQ(c.cipher, ToHex(block.data(), 8));
        bf.DecryptBlocks(block.data(), 8);
        EXPECT_EQ(c.plain, ToHex(block.data(), 8));
    }
}

TEST(Blowfish, PaddingSizesAndBytes) {
    TBlowfish bf;
    unsigned char key[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    bf.Init(key, 9);
    // Padding is added even to whole blocks, so the cipher size is the next multiple of 8 above
    // the plain size: 7 gives 8, but 8 gives 16 with eight pad bytes.
    struct Case {
        int plain;
        int cipher;
    } const cases[] = {{0, 8}, {1, 8}, {7, 8}, {8, 16}, {9, 16}, {15, 16}, {16, 24}};
    char input[16];
    for (int i = 0; i < 16; ++i) input[i] = static_cast<char>('a' + i);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.plain);
        int size = -1;
        char* cipher = bf.EncryptString(input, c.plain, &size);
        // An assert, since the loops below use size as the bound for reading the buffers.
        ASSERT_EQ(c.cipher, size);
        // The pad bytes are p bytes of value p.
        std::vector<unsigned char> raw(cipher, cipher + size);
        // DecryptBlocks leaves the padding in place, so it can be looked at: for 9 plain bytes,
        // indexes 9 to 15 hold the value 7.
        bf.DecryptBlocks(raw.data(), static_cast<unsigned int>(size));
        int pad = c.cipher - c.plain;
        for (int i = c.plain; i < size; ++i) EXPECT_EQ(pad, raw[i]);
        EXPECT_EQ(0, std::memcmp(raw.data(), input, static_cast<size_t>(c.plain)));
        int back = -1;
        char* plain = bf.DecryptString(cipher, size, &back);
        EXPECT_EQ(c.plain, back);
        EXPECT_EQ(0, std::memcmp(plain, input, static_cast<size_t>(c.plain)));
        delete[] plain;
        delete[] cipher;
    }
}

TEST(Blowfish, UnpaddingReadsTheLastByteOnly) {
    TBlowfish bf;
    unsigned char key[9] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    bf.Init(key, 9);
    // The plain size is 8 minus the last byte, and 0 when that falls outside the data: 3 leaves 5
    // although the bytes before it are 'x' and not 3. From 128 up the byte counts as negative.
    struct Case {
        unsigned char last;
        int plain;
    } const cases[] = {{0, 8}, {3, 5}, {8, 0}, {9, 0}, {127, 0}, {128, 0}, {255, 0}};
    // 255 reads as -1: 8 - (-1) = 9 is beyond the data, so nothing is left.
    for (auto const& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.last));
        unsigned char block[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', c.last};
        bf.EncryptBlocks(block, 8);
        int size = -1;
        char* plain = bf.DecryptString(reinterpret_cast<char*>(block), 8, &size);
        EXPECT_EQ(c.plain, size);
        delete[] plain;
    }
}

TEST(Base64, Rfc4648Table) {
    struct Case {
        char const* plain;
        char const* text;
    } const cases[] = {{"", ""},
                       {"f", "Zg=="},
                       {"fo", "Zm8="},
                       {"foo", "Zm9v"},
                       {"foob", "Zm9vYg=="},
                       {"fooba", "Zm9vYmE="},
                       {"foobar", "Zm9vYmFy"},
                       {"\xff\xfe\x00", "//4A"}};
    for (auto const& c : cases) {
        // The last row holds a zero byte, where strlen would stop after 2. It is known by its
        // four-character text ending in 'A' and gets length 3, so a new row of that shape would be
        // read as 3 bytes too.
        std::string plain(c.plain, std::strlen(c.text) == 4 && c.text[3] == 'A' ? 3 : std::strlen(c.plain));
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.text, Encode(plain));
        EXPECT_EQ(plain, Decode(c.text));
        EXPECT_EQ(std::strlen(c.text), Base64EncodeGetLength(plain.size()));
    }
}

TEST(Base64, DecodingCompletesShortInputAndNeverFails) {
    // Six characters are read as eight with two "=": 4 bytes.
    EXPECT_EQ("foob", Decode("Zm9vYm"));
    // The result is 3 bytes for each started group of four: 10 characters start three groups, as
    // 12 do.
    EXPECT_EQ(9u, Base64DecodeGetLength(12));
    EXPECT_EQ(9u, Base64DecodeGetLength(10));
    // Characters outside the alphabet count as zero bits; the length still follows the groups.
    EXPECT_EQ(3u, Decode("!!!!").size());
}

TEST(Encrypt, KeyNormalisation) {
    // The reference key is already in the normal form: nine characters that count and "AAA",
    // twelve in all.
    TEncrypt reference("ABCDEFGHIAAA");
    str cipher = reference.EncryptStr("hello");
    // Only the first nine characters count; short keys are filled with "A".
    for (char const* key : {"ABCDEFGHI", "ABCDEFGHIxyz", "ABCDEFGHIAAAzzzz", "ABCDEFGHIA"}) {
        SCOPED_TRACE(key);
        TEncrypt other(key);
        EXPECT_STREQ(cipher.c_str(), other.EncryptStr("hello").c_str());
    }
    TEncrypt five("ABCDE");
    TEncrypt filled("ABCDEAAAAAAA");
    EXPECT_STREQ(filled.EncryptStr("x").c_str(), five.EncryptStr("x").c_str());
    TEncrypt different("ABCDEFGHJ");
    EXPECT_STRNE(cipher.c_str(), different.EncryptStr("hello").c_str());
}

TEST(Encrypt, CipherTextIsBlowfishKeyedWithTheDecodedKey) {
    // The key text "QUJDREVGRzzz" is used as "QUJDREVGRAAA", which decodes to "ABCDEF", 0x44, 0, 0.
    TEncrypt enc("QUJDREVGRzzz");
    TBlowfish bf;
    unsigned char const key[9] = {'A', 'B', 'C', 'D', 'E', 'F', 0x44, 0, 0};
    bf.Init(key, 9);
    char const plain[] = "0123456789";
    int size = 0;
    char* expected = bf.EncryptString(plain, 10, &size);
    std::vector<unsigned char> out(16);
    // Without a buffer the call returns the room needed; with enough room it returns 0 and
    // GetLastSize gives the bytes written.
    EXPECT_EQ(16u, enc.EncryptBinary(plain, 10, nullptr, 0, false));
    EXPECT_EQ(0u, enc.EncryptBinary(plain, 10, out.data(), 16, false));
    EXPECT_EQ(16u, enc.GetLastSize());
    EXPECT_EQ(0, std::memcmp(expected, out.data(), 16));
    delete[] expected;
    // A fixed answer guards the whole path against silent changes.
    EXPECT_STREQ("766563AA3924538E1A4E1EE380EB42DB", ToHex(out.data(), 16).c_str());
}

TEST(Encrypt, BufferSizesAndBase64Form) {
    TEncrypt enc("secretkey");
    unsigned char plain[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // 9 bytes give 16 cipher bytes: 24 Base64 characters and a zero byte.
    EXPECT_EQ(25u, enc.EncryptBinary(plain, 9, nullptr, 0, true));
    char small[24];
    // 24 bytes would hold the characters but not their zero byte, so the call answers as the query
    // did and GetLastSize is 0.
    EXPECT_EQ(25u, enc.EncryptBinary(plain, 9, small, 24, true));
    EXPECT_EQ(0u, enc.GetLastSize());
    char text[25];
    EXPECT_EQ(0u, enc.EncryptBinary(plain, 9, text, 25, true));
    EXPECT_EQ(25u, enc.GetLastSize());
    EXPECT_EQ(24u, std::strlen(text));
    unsigned char back[9];
    // The cipher length is passed without the zero byte. The query gives the exact plain size, 9,
    // not the padded 16.
    EXPECT_EQ(9u, enc.DecryptBinary(text, 24, nullptr, 0, true));
    EXPECT_EQ(0u, enc.DecryptBinary(text, 24, back, 9, true));
    EXPECT_EQ(0, std::memcmp(plain, back, 9));
    EXPECT_EQ(9u, enc.GetLastSize());
}

TEST(Encrypt, StringRoundTrips) {
    TEncrypt enc("Zq3kP0aLwT9x");
    str empty = enc.EncryptStr("");
    EXPECT_EQ(12u, empty.length());
    EXPECT_STREQ("", enc.DecryptStr(empty).c_str());
    for (char const* text : {"a", "seven77", "eight888", "a longer text with \xc3\xa9 and <xml/>"}) {
        SCOPED_TRACE(text);
        str cipher = enc.EncryptStr(text);
        size_t n = std::strlen(text);
        // n + 1 because the terminating zero is encrypted too. For "seven77" that is 8 bytes,
        // padded to 16, and (16 + 2) / 3 = 6 groups give 24 characters.
        EXPECT_EQ(4 * (((((n + 1) & ~size_t(7)) + 8) + 2) / 3), cipher.length());
        EXPECT_STREQ(text, enc.DecryptStr(cipher).c_str());
    }
    // Text that is not this key's cipher text decrypts to something (possibly nothing).
    enc.DecryptStr("not base64 at all!");
}

TEST(Encrypt, CheckedDecryptionRejectsDamage) {
    TEncrypt enc("checkedkey");
    std::vector<unsigned char> cipher;
    enc.AppendEncrypted("payload", 7, &cipher);
    ASSERT_EQ(8u, cipher.size());
    std::vector<unsigned char> plain;
    ASSERT_TRUE(enc.DecryptChecked(cipher.data(), 8, &plain));
    EXPECT_EQ(std::string("payload"), std::string(plain.begin(), plain.end()));
    EXPECT_FALSE(enc.DecryptChecked(cipher.data(), 7, &plain));  // not whole blocks
    EXPECT_FALSE(enc.DecryptChecked(cipher.data(), 0, &plain));
    TEncrypt other("anotherkey");
    // A foreign key almost never yields well-formed padding.
    EXPECT_FALSE(other.DecryptChecked(cipher.data(), 8, &plain));
}
