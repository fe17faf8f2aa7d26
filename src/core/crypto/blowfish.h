// The Blowfish block cipher in electronic code book mode, with the engine's padding: every
// 8-byte block is two big-endian 32-bit halves, and the plain text is padded with p bytes of
// value p (1 to 8) up to whole blocks.
#pragma once

struct blowfish_ctx;

class TBlowfish {
public:
    TBlowfish();
    ~TBlowfish();
    TBlowfish(TBlowfish const&) = delete;
    TBlowfish& operator=(TBlowfish const&) = delete;

    // The standard key schedule; the key bytes are taken cyclically.
    void Init(unsigned char const* key, int length);

    // Pads and encrypts n bytes; returns a new[] buffer of (n & ~7) + 8 bytes.
    char* EncryptString(char const* input, int n, int* outLength);
    // Decrypts and drops as many bytes as the last decrypted byte says (read as signed);
    // a count that makes no sense yields 0 bytes. Returns a new[] buffer.
    char* DecryptString(char const* input, int n, int* outLength);

    // Raw block operations in place; n must be a multiple of 8.
    void EncryptBlocks(unsigned char* data, unsigned int n) const;
    void DecryptBlocks(unsigned char* data, unsigned int n) const;

private:
    blowfish_ctx* mContext;
};
