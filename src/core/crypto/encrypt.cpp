/*
 * Derives a Blowfish key from a text and offers the cipher for buffers, strings and vectors. The
 * binary methods build their whole result first and let Deliver copy it or report its size, so a
 * caller can ask with a null output and call again with a buffer. EncryptStr, DecryptStr and
 * AppendEncrypted do so, running the cipher twice. DecryptChecked instead uses the block method
 * directly and tests the padding itself.
 */
#include "core/crypto/encrypt.h"

#include <cstring>

#include "core/crypto/base64.h"
#include "core/crypto/blowfish.h"

TEncrypt::TEncrypt(str key) : mCipher(new TBlowfish) {
    // Twelve "A"s bring even an empty key to full length, so the 9-byte copy below stays inside
    // the text.
    if (key.length() != 12) key = (key + "AAAAAAAAAAAA").substr(0, 12);
    // Only the first nine characters count.
    char text[12];
    std::memcpy(text, key.c_str(), 9);
    // "A" is six zero bits, so after nine alphabet characters the last two key bytes are 0.
    std::memcpy(text + 9, "AAA", 3);
    unsigned char bytes[9];
    Base64Decode(bytes, text, 12);
    mCipher->Init(bytes, 9);
}

TEncrypt::~TEncrypt() {
    delete mCipher;
}

// A result of 0 can also mean an empty output. The last size changes only when the result is
// delivered, and it includes the zero byte of Base64 text.
unsigned int TEncrypt::Deliver(std::vector<unsigned char> const& result, void* output, unsigned int outSize) {
    unsigned int size = static_cast<unsigned int>(result.size());
    if (!output || outSize < size) return size;
    if (size > 0) std::memcpy(output, result.data(), size);
    mLastSize = size;
    return 0;
}

unsigned int TEncrypt::EncryptBinary(void const* input, unsigned int n, void* output, unsigned int outSize,
                                     bool base64) {
    int cipherLength = 0;
    char* cipher =
        mCipher->EncryptString(static_cast<char const*>(input), static_cast<int>(n), &cipherLength);
    std::vector<unsigned char> result;
    if (base64) {
        // One more for the zero byte, which the encoder doesn't write: 16 cipher bytes need 24 +
        // 1.
        result.resize(Base64EncodeGetLength(static_cast<unsigned long>(cipherLength)) + 1);
        unsigned long chars = Base64Encode(result.data(), cipher, static_cast<unsigned long>(cipherLength));
        result[chars] = 0;
    } else {
        result.assign(cipher, cipher + cipherLength);
    }
    delete[] cipher;
    return Deliver(result, output, outSize);
}

unsigned int TEncrypt::DecryptBinary(void const* input, unsigned int n, void* output, unsigned int outSize,
                                     bool base64) {
    std::vector<unsigned char> decoded;
    char const* cipher = static_cast<char const*>(input);
    int cipherLength = static_cast<int>(n);
    if (base64) {
        decoded.resize(Base64DecodeGetLength(n) + 1);
        // The decoder's count is used, not the vector's size, which is an upper bound.
        cipherLength = static_cast<int>(Base64Decode(decoded.data(), input, n));
        cipher = reinterpret_cast<char const*>(decoded.data());
    }
    int plainLength = 0;
    char* plain = mCipher->DecryptString(cipher, cipherLength, &plainLength);
    std::vector<unsigned char> result(plain, plain + plainLength);
    delete[] plain;
    return Deliver(result, output, outSize);
}

str TEncrypt::EncryptStr(str text) {
    // The terminating zero is encrypted too, so even an empty text fills one block and gives 12
    // characters.
    unsigned int n = text.length() + 1;
    unsigned int size = EncryptBinary(text.c_str(), n, nullptr, 0, true);
    std::vector<char> out(size);
    EncryptBinary(text.c_str(), n, out.data(), size, true);
    return str(out.data());
}

str TEncrypt::DecryptStr(str text) {
    unsigned int n = text.length();
    unsigned int size = DecryptBinary(text.c_str(), n, nullptr, 0, true);
    if (size == 0) return str();
    std::vector<char> out(size);
    DecryptBinary(text.c_str(), n, out.data(), size, true);
    // Up to the first zero byte, or all of it when there is none.
    return str(out.data(), size);
}

// Works on a copy; on failure the output is left as it was.
bool TEncrypt::DecryptChecked(void const* input, unsigned int n, std::vector<unsigned char>* output) const {
    if (n == 0 || n % 8 != 0) return false;
    std::vector<unsigned char> work(static_cast<unsigned char const*>(input),
                                    static_cast<unsigned char const*>(input) + n);
    mCipher->DecryptBlocks(work.data(), n);
    unsigned int pad = work[n - 1];
    // Must precede the loop: a pad above n would wrap n - pad round to a huge index.
    if (pad < 1 || pad > 8) return false;
    for (unsigned int i = n - pad; i < n; ++i)
        if (work[i] != pad) return false;
    work.resize(n - pad);
    if (output) *output = std::move(work);
    return true;
}

void TEncrypt::AppendEncrypted(void const* input, unsigned int n, std::vector<unsigned char>* output) {
    unsigned int size = EncryptBinary(input, n, nullptr, 0, false);
    // The old end is noted before growing, and data() is read after it because resizing may move
    // the bytes. For the same reason input must not point into output.
    size_t at = output->size();
    output->resize(at + size);
    EncryptBinary(input, n, output->data() + at, size, false);
}
