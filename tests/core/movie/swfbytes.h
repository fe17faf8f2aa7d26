// Flash movie files made in memory for the movie tests: a header with a stage, a frame rate
// and a frame count, then an empty body, stored plain ("FWS") or compressed ("CWS").
#pragma once

#include <zlib.h>

#include <string>

namespace swftest {

inline std::string Body(int frames, int rateInteger = 24, int rateFraction = 0) {
    // A 550 x 400 stage: fields of 15 bits (5 + 60 bits in 9 bytes), in twips.
    int const values[4] = {0, 550 * 20, 0, 400 * 20};
    std::string bits = "01111";
    for (int v : values) {
        for (int b = 14; b >= 0; --b) bits += ((v >> b) & 1) ? '1' : '0';
    }
    while (bits.size() % 8) bits += '0';
    std::string body;
    for (size_t i = 0; i < bits.size(); i += 8)
        body += static_cast<char>(std::stoi(bits.substr(i, 8), nullptr, 2));
    body += static_cast<char>(rateFraction);
    body += static_cast<char>(rateInteger);
    body += static_cast<char>(frames & 0xFF);
    body += static_cast<char>((frames >> 8) & 0xFF);
    body += std::string("\x40\x00\x00\x00", 4);  // one shown frame, then the end
    return body;
}

inline std::string Header(char const* signature, int version, size_t length) {
    std::string out(signature, 3);
    out += static_cast<char>(version);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((length >> (8 * i)) & 0xFF);
    return out;
}

inline std::string Plain(int frames, int version = 6, int rate = 24, int fraction = 0) {
    std::string body = Body(frames, rate, fraction);
    return Header("FWS", version, 8 + body.size()) + body;
}

inline std::string Compressed(int frames, int version = 8, int rate = 24, int fraction = 0) {
    std::string body = Body(frames, rate, fraction);
    uLongf size = compressBound(body.size());
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<Bytef const*>(body.data()),
              body.size(), 9);
    packed.resize(size);
    return Header("CWS", version, 8 + body.size()) + packed;
}

}  // namespace swftest
