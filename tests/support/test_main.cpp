// Test entry: every suite runs with the process's own log on standard error, on the back
// ends the program itself uses (OpenGL textures and renderer, OpenAL sound).
#include <gtest/gtest.h>

#include "al/aldevice.h"
#include "gl/glbackend.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    TGLBackEnd::Install();
    TALDevice::Install();
    return RUN_ALL_TESTS();
}
