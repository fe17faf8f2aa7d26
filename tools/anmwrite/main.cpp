// anmwrite: turns an animation XML file into an ".anm" block file.
//
//   anmwrite INPUT.xml OUTPUT.anm [--version N] [--no-script]
//
// The version (0 to 3, default 2) decides the layout: 1 adds four reserved words to the image
// block, 2 or more stores an alpha for each frame. The animation's script is stored unless
// --no-script is given (the file then plays the default script).
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "core/anim/animatedtexture.h"
#include "core/anim/anmwriter.h"
#include "core/asset/assetmanager.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: anmwrite INPUT.xml OUTPUT.anm [--version N] [--no-script]\n";
        return 2;
    }
    int version = 2;
    bool withScript = true;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            // The block layouts known are 0 to 3; anything else would write a file no reader takes.
            char const* text = i + 1 < argc ? argv[++i] : "";
            char* end = nullptr;
            long const number = std::strtol(text, &end, 10);
            if (!*text || *end || number < 0 || number > 3) {
                std::cerr << "anmwrite: --version takes 0, 1, 2 or 3, not \"" << text << "\"\n";
                return 2;
            }
            version = static_cast<int>(number);
        } else if (std::strcmp(argv[i], "--no-script") == 0) {
            withScript = false;
        } else {
            std::cerr << "anmwrite: unknown option " << argv[i] << "\n";
            return 2;
        }
    }
    TAssetManager registry;
    // "::" names a file of the disk as it is.
    boost::shared_ptr<TAnimatedTexture> animation(new TAnimatedTexture(str("::") + argv[1]));
    if (!animation->ParseAnimation(str(), str())) {
        std::cerr << "anmwrite: " << argv[1] << " is not a readable animation\n";
        return 1;
    }
    std::string const bytes = TAnmWriter::Write(animation->GetAnimationData(), version, withScript);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        std::cerr << "anmwrite: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
