// The one symmetric cipher of the files the engine keeps in the user's folders (preferences,
// hiscores). It is obfuscation kept for the file format, not protection: the key text is a
// setting that ships with the game.
#pragma once

#include <vector>

#include "core/base/str.h"

class TBlowfish;

class TEncrypt {
public:
    // Keys the cipher from a key text: cut or filled with "A" to 12 characters, characters 10
    // to 12 forced to "AAA", then the 12 characters Base64-decoded into 9 key bytes.
    explicit TEncrypt(str key);
    ~TEncrypt();
    TEncrypt(TEncrypt const&) = delete;
    TEncrypt& operator=(TEncrypt const&) = delete;

    // Both return 0 after writing the output into a large enough buffer, or else the size the
    // output needs (writing nothing). With base64 the output is text plus one zero byte.
    unsigned int EncryptBinary(void const* input, unsigned int n, void* output, unsigned int outSize,
                               bool base64);
    unsigned int DecryptBinary(void const* input, unsigned int n, void* output, unsigned int outSize,
                               bool base64);

    // The Base64 text of the encrypted text and its terminating zero byte, and the reverse.
    str EncryptStr(str text);
    str DecryptStr(str text);

    unsigned int GetLastSize() const { return mLastSize; }

    // Strict decryption for file readers that must notice damage: the input must be whole
    // blocks and decrypt to well-formed padding (p bytes of value p, 1 to 8).
    bool DecryptChecked(void const* input, unsigned int n, std::vector<unsigned char>* output) const;

    // Encrypts n bytes and appends the cipher text to output.
    void AppendEncrypted(void const* input, unsigned int n, std::vector<unsigned char>* output);

private:
    unsigned int Deliver(std::vector<unsigned char> const& result, void* output, unsigned int outSize);

    TBlowfish* mCipher;
    unsigned int mLastSize = 0;
};
