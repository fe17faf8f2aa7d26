// Animated textures read from animation XML and ".anm" files: frames, registration points,
// transforms, anchors, scripts, file resolution, and malformed files refused.
#include <cstring>

#include "animfixture.h"
#include "core/io/file.h"

namespace {

using TextureParseTest = AnimTest;

// The sample holds several irregular inputs: a registration point on img but none on the first
// frame, a note element between frames, a third frame without regx, regy or xform, and a y value
// with a space before and letters after the number.
char const kXml[] =
    "<?xml version=\"1.0\"?>\n"
    "<sequence name=\"bird\" source=\"bird.psd\">\n"
    "  <img name=\"bird.png\" mask=\"birdmask.png\" regx=\"7\" regy=\"8\" w=\"40\" h=\"20\"/>\n"
    "  <framelist>\n"
    "    <frame name=\"up\" x=\"0\" y=\"0\" w=\"40\" h=\"20\" alpha=\"0.5\">\n"
    "      <anchor name=\"beak\" x=\"38\" y=\"4\"/><anchor name=\"tail\" x=\"1\" y=\"12\"/>\n"
    "    </frame>\n"
    "    <note text=\"skipped\"/>\n"
    "    <frame x=\"40\" y=\"0\" w=\"30\" h=\"25\" regx=\"10\" regy=\"3\" xform=\"1 0.5 -0.5 2 3 4\"/>\n"
    "    <frame x=\"70\" y=\" 12abc\" w=\"44\" h=\"9\"/>\n"
    "  </framelist>\n"
    "  <script luascript=\"function Fly() frames{3,2,1} end\"/>\n"
    "</sequence>\n";

TEST_F(TextureParseTest, XmlGivesFramesRegistrationPointsTransformsAndAnchors) {
    bool ok = false;
    auto t = Parse(WriteFile("bird.xml", kXml), &ok);
    ASSERT_TRUE(ok);
    TAnimatedTextureData const& a = t->GetAnimationData();
    EXPECT_EQ(a.mName, str("bird"));
    EXPECT_EQ(a.mSource, str("bird.psd"));
    EXPECT_EQ(a.mImage, str("bird.png"));
    EXPECT_EQ(a.mMask, str("birdmask.png"));
    EXPECT_EQ(a.mRegX, 7);
    EXPECT_EQ(a.mWidth, 40);
    EXPECT_EQ(a.mHeight, 20);
    ASSERT_EQ(t->GetNumFrames(), 3);
    // The maxima are taken per side over all frames, not from one frame: width 44 comes from the
    // third (40, 30, 44) and height 25 from the second (20, 25, 9).
    EXPECT_EQ(a.mMaxWidth, 44);
    EXPECT_EQ(a.mMaxHeight, 25);

    // The first frame has no registration point of its own: (0, 0), not the sheet's.
    EXPECT_EQ(t->GetRegistrationPoint(0), TPoint(0, 0));
    EXPECT_EQ(t->GetRegistrationPoint(1), TPoint(10, 3));
    EXPECT_EQ(t->GetRegistrationPoint(2), TPoint(10, 3));  // repeated
    // TRect takes edges, not a size: the second frame runs from x 40 to 40 + 30 = 70. An index
    // past either end gives an empty rectangle.
    EXPECT_EQ(t->GetFrameRect(1), TRect(40, 0, 70, 25));
    EXPECT_EQ(t->GetFrameRect(2), TRect(70, 12, 114, 21));  // " 12abc" reads as 12
    EXPECT_EQ(t->GetFrameRect(3), TRect(0, 0, 0, 0));
    EXPECT_EQ(t->GetFrameRect(-1), TRect(0, 0, 0, 0));

    TAnimationFrame const& up = *t->GetFrame(0);
    EXPECT_EQ(up.mName, str("up"));
    EXPECT_FLOAT_EQ(up.mAlpha, 0.5f);
    EXPECT_FALSE(up.HasTransform());
    ASSERT_EQ(up.mAnchorCount, 2);
    EXPECT_EQ(up.mAnchors[1].mName, str("tail"));
    EXPECT_EQ(up.mAnchors[1].mY, 12);
    EXPECT_FLOAT_EQ(t->GetFrame(1)->mAlpha, 1.0f);
    float const xform[6] = {1, 0.5f, -0.5f, 2, 3, 4};
    for (int frame : {1, 2}) {  // the third frame repeats the second's transform
        ASSERT_TRUE(t->GetFrame(frame)->HasTransform());
        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(t->GetFrame(frame)->mXform[i], xform[i]) << frame << " " << i;
    }
    // (x, y) becomes (a·x + c·y + e, b·x + d·y + f).
    TVec2 const p = TVec2(2, 1) * t->GetFrame(1)->TransformMatrix();
    // With xform 1, 0.5, -0.5, 2, 3, 4 and the point (2, 1), x is 2 - 0.5 + 3 = 4.5 and y is 1 + 2
    // + 4 = 7. Since b and c differ in sign, swapping them would show: x would be 5.5.
    EXPECT_FLOAT_EQ(p.x, 1 * 2 - 0.5f * 1 + 3);
    EXPECT_FLOAT_EQ(p.y, 0.5f * 2 + 2 * 1 + 4);

    EXPECT_EQ(t->GetScript(), str("function Fly() frames{3,2,1} end"));
    EXPECT_EQ(t->GetPath(), str((std::string("::") + mDir.Path("")).c_str()));
}

// A parsed texture starts on frame 0. Of the numbers tried outside 0 to 2, -1 alone is accepted
// and means no frame, with size 0 by 0; the others leave the current frame as it was.
TEST_F(TextureParseTest, CurrentFrameAndSizeFollowTheFrame) {
    auto t = Parse(WriteFile("bird.xml", kXml));
    EXPECT_EQ(t->GetWidth(), 40u);
    t->SetCurrentFrame(2);
    EXPECT_EQ(t->GetWidth(), 44u);
    EXPECT_EQ(t->GetHeight(), 9u);
    for (int ignored : {-2, 3, 1000}) {
        t->SetCurrentFrame(ignored);
        EXPECT_EQ(t->GetCurrentFrame(), 2) << ignored;
    }
    t->SetCurrentFrame(-1);
    EXPECT_EQ(t->GetCurrentFrame(), -1);
    EXPECT_EQ(t->GetWidth(), 0u);
    EXPECT_EQ(t->GetHeight(), 0u);
}

// The bird sample covers the script attribute; here come element text and no script at all. The
// default lists the frames from 1, so two frames give frames{1,2}.
TEST_F(TextureParseTest, ScriptComesFromTheAttributeTheTextOrTheDefault) {
    std::string const frames =
        "<img name=\"a.png\"/><framelist><frame w=\"1\" h=\"1\"/><frame w=\"1\" h=\"1\"/>"
        "</framelist>";
    auto text =
        Parse(WriteFile("a.xml", "<sequence>" + frames + "<script>function A() end</script></sequence>"));
    EXPECT_EQ(text->GetScript(), str("function A() end"));
    auto none = Parse(WriteFile("b.xml", "<sequence>" + frames + "</sequence>"));
    EXPECT_EQ(none->GetScript(), str("function DoAnim()\n    delay(60);\n    frames{1,2};\nend\n"));
    // Never parsed, this texture has no frames, so the default script leaves out the frames line
    // and keeps the delay.
    TAnimatedTexture empty(str("nothing"));
    empty.SetDefaultScript();
    EXPECT_EQ(empty.GetScript(), str("function DoAnim()\n    delay(60);\nend\n"));
}

TEST_F(TextureParseTest, BrokenXmlIsRefusedWithALogLine) {
    struct Case {
        char const* what;
        std::string xml;
        char const* logged;
    } const cases[] = {
        {"no sequence", "<animation/>", "does not contain a sequence node"},
        {"no img", "<sequence><framelist><frame w=\"1\" h=\"1\"/></framelist></sequence>",
         "does not contain an img node"},
        {"no framelist", "<sequence><img name=\"a.png\"/></sequence>", "does not contain a framelist node"},
        {"no frames", "<sequence><img name=\"a.png\"/><framelist><image/></framelist></sequence>",
         "does not contain any frames!"},
        {"negative size",
         "<sequence><img name=\"a.png\"/><framelist><frame w=\"-4\" h=\"1\"/></framelist></sequence>",
         "has bad numbers"},
        {"short xform",
         "<sequence><img name=\"a.png\"/><framelist><frame w=\"4\" h=\"1\" xform=\"1 0 0 "
         "1\"/></framelist></sequence>",
         "has a bad xform"},
    };
    // ok starts as true and the log is cleared for each case, so neither an untouched flag nor a
    // line from the case before can pass. The short xform has four numbers where six are needed.
    for (Case const& c : cases) {
        mLog.clear();
        bool ok = true;
        auto t = Parse(WriteFile("broken.xml", c.xml), &ok);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_TRUE(Logged(c.logged)) << c.what;
    }
    // A cut file keeps what was read before the cut: the first frame, whole, and the start of the
    // second, whose missing height reads as 0.
    mLog.clear();
    bool cutOk = false;
    auto cut = Parse(WriteFile("cut.xml",
                               "<sequence><img name=\"a.png\"/><framelist><frame w=\"2\" h=\"5\"/>\n"
                               "<frame w=\"3\""),
                     &cutOk);
    // A cut file still counts as parsed, though its faults are logged, because sequence, img,
    // framelist and a frame were all read before the input ended.
    EXPECT_TRUE(cutOk);
    EXPECT_TRUE(Logged("cut.xml, line 2: the input ends inside a tag"));
    EXPECT_TRUE(Logged("could not be read as XML"));
    ASSERT_EQ(cut->GetNumFrames(), 2);
    EXPECT_EQ(cut->GetFrameRect(0), TRect(0, 0, 2, 5));
    // Without "img" the frames and the script are still read, but the animation fails.
    bool ok = true;
    auto t = Parse(
        WriteFile("noimg.xml", "<sequence><framelist><frame w=\"3\" h=\"1\"/></framelist></sequence>"), &ok);
    // Failure does not empty the texture here: the frame stays and a script is set, so a caller
    // must go by the result of the parse, not by the frame count.
    EXPECT_FALSE(ok);
    EXPECT_EQ(t->GetNumFrames(), 1);
    EXPECT_FALSE(t->GetScript().empty());
}

// At first there is just bird.anm, so the bare name falls through to it; once bird.xml is written,
// the same name finds that instead. The image name inside tells which file was read.
TEST_F(TextureParseTest, FileIsFoundUnderItsNameThenXmlThenAnm) {
    TAnimatedTextureData data;
    data.mImage = "from-anm.png";
    data.mFrames.resize(1);
    data.mFrames[0].mWidth = 5;
    // mFrameCount is stored apart from the vector, so it has to be set by hand to match.
    data.mFrameCount = 1;
    WriteFile("bird.anm", TAnmWriter::Write(data, 2, false));
    EXPECT_EQ(Parse(Name("bird"))->GetAnimationData().mImage, str("from-anm.png"));
    WriteFile("bird.xml",
              "<sequence><img name=\"from-xml.png\"/><framelist><frame w=\"1\"/></framelist></sequence>");
    EXPECT_EQ(Parse(Name("bird"))->GetAnimationData().mImage, str("from-xml.png"));
    // ".xml" is looked for first, anywhere in the name.
    WriteFile("x.anm.xml",
              "<sequence><img name=\"xml.png\"/><framelist><frame w=\"1\"/></framelist></sequence>");
    EXPECT_EQ(Parse(Name("x.anm.xml"))->GetAnimationData().mImage, str("xml.png"));

    bool ok = true;
    Parse(Name("missing"), &ok);
    EXPECT_FALSE(ok);
    WriteFile("plain.txt", "<sequence/>");
    Parse(Name("plain.txt"), &ok);
    EXPECT_FALSE(ok);

    // Overrides replace the file's names.
    boost::shared_ptr<TAnimatedTexture> t(new TAnimatedTexture(Name("bird")));
    ASSERT_TRUE(t->ParseAnimation("other.png", "othermask.png"));
    EXPECT_EQ(t->GetAnimationData().mImage, str("other.png"));
    EXPECT_EQ(t->GetAnimationData().mMask, str("othermask.png"));

    // A handle joins name, image and mask with colons and keeps the places of empty parts, so one
    // animation with and without overrides gets different handles.
    EXPECT_EQ(TAnimatedTexture::GetHandle("anim/bird", "", ""), str("anim/bird::"));
    EXPECT_EQ(TAnimatedTexture::GetHandle("anim/bird", "i.png", "m.png"), str("anim/bird:i.png:m.png"));
}

// The first frame has an alpha, a name and an anchor but no transform; the second has a transform
// and none of the others set. The largest width, 32, and the largest height, 50, come from
// different frames.
TAnimatedTextureData SampleData() {
    TAnimatedTextureData a;
    a.mName = "walk";
    a.mSource = "walk.psd";
    a.mRegX = 3;
    a.mRegY = 4;
    a.mWidth = 32;
    a.mHeight = 48;
    a.mImage = "walk.png";
    a.mMask = "walkmask.png";
    a.mFrames.resize(2);
    a.mFrameCount = 2;
    // References into mFrames stay valid because the vector is sized first and not resized later.
    TAnimationFrame& f0 = a.mFrames[0];
    f0.mRegX = 16;
    f0.mRegY = 40;
    f0.mX = 0;
    f0.mY = 0;
    f0.mWidth = 32;
    f0.mHeight = 48;
    f0.mAlpha = 0.25f;
    f0.mName = "step";
    f0.mAnchors = {{"foot", 10, 47}};
    f0.mAnchorCount = 1;
    TAnimationFrame& f1 = a.mFrames[1];
    f1.mX = 32;
    f1.mWidth = 30;
    f1.mHeight = 50;
    float const xform[6] = {0, 1, -1, 0, 5, 6};
    std::memcpy(f1.mXform, xform, sizeof xform);
    a.mScriptText = "function Walk() loop(2, {1,2}) end";
    return a;
}

// One source is written in four format versions and read back, so a change to the format must
// leave the older layouts readable. The last argument of Write adds the script block.
TEST_F(TextureParseTest, AnmFilesOfEachVersionReadBack) {
    TAnimatedTextureData const source = SampleData();
    for (int version : {0, 1, 2, 3}) {
        bool ok = false;
        auto t = Parse(WriteFile("walk.anm", TAnmWriter::Write(source, version, true)), &ok);
        ASSERT_TRUE(ok) << version;
        TAnimatedTextureData const& a = t->GetAnimationData();
        EXPECT_EQ(a.mName, str("walk"));
        EXPECT_EQ(a.mSource, str("walk.psd"));
        EXPECT_EQ(a.mImage, str("walk.png"));
        EXPECT_EQ(a.mMask, str("walkmask.png"));
        EXPECT_EQ(a.mRegY, 4);
        EXPECT_EQ(a.mHeight, 48);
        ASSERT_EQ(t->GetNumFrames(), 2);
        EXPECT_EQ(a.mMaxWidth, 32);
        EXPECT_EQ(a.mMaxHeight, 50);
        EXPECT_EQ(t->GetRegistrationPoint(0), TPoint(16, 40));
        EXPECT_EQ(t->GetFrameRect(1), TRect(32, 0, 62, 50));
        // Only version 2 and later store an alpha; older files give 1.
        EXPECT_FLOAT_EQ(t->GetFrame(0)->mAlpha, version >= 2 ? 0.25f : 1.0f) << version;
        EXPECT_FALSE(t->GetFrame(0)->HasTransform());
        EXPECT_TRUE(t->GetFrame(1)->HasTransform());
        EXPECT_FLOAT_EQ(t->GetFrame(1)->mXform[4], 5.0f);
        EXPECT_EQ(t->GetFrame(0)->mName, str("step"));
        ASSERT_EQ(t->GetFrame(0)->mAnchorCount, 1);
        EXPECT_EQ(t->GetFrame(0)->mAnchors[0].mName, str("foot"));
        EXPECT_EQ(t->GetFrame(0)->mAnchors[0].mY, 47);
        EXPECT_EQ(t->GetScript(), str("function Walk() loop(2, {1,2}) end"));
    }
    // Without a script block the default script plays.
    auto t = Parse(WriteFile("walk.anm", TAnmWriter::Write(source, 2, false)));
    EXPECT_EQ(t->GetScript(), str("function DoAnim()\n    delay(60);\n    frames{1,2};\nend\n"));
}

TEST_F(TextureParseTest, AnmWithNoFramesLoadsWithoutFrames) {
    TAnimatedTextureData empty;
    // With no frames and no script block the frame count is the last thing written, so it is the
    // final four bytes.
    std::string bytes = TAnmWriter::Write(empty, 2, false);
    // A negative count reads as none.
    bytes.replace(bytes.size() - 4, 4, std::string("\xF6\xFF\xFF\xFF", 4));
    bool ok = false;
    auto t = Parse(WriteFile("empty.anm", bytes), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(t->GetNumFrames(), 0);
    EXPECT_EQ(t->GetWidth(), 0u);
}

TEST_F(TextureParseTest, MalformedAnmIsRefusedWithALogLine) {
    std::string const good = TAnmWriter::Write(SampleData(), 2, true);
    // Works on a copy of the good bytes and puts four bytes in place of four, so everything behind
    // the patched number keeps its offset and one fault is tested at a time.
    auto patchInt = [&](size_t at, int32_t value) {
        std::string b = good;
        std::string v;
        TAnmWriter::PutInt(&v, value);
        b.replace(at, 4, v);
        return b;
    };
    // Offsets in the sample: name length at 12, "IMGN" at 36, frame count at 94.
    size_t const frameCount = good.find("FRMS") + 4;
    // The name length 0x7FFFFFF0 is 2147483632; added to the 16 bytes up to the end of that length
    // field it gives 2^31, which overflows a signed 32-bit sum, so a check that adds the two would
    // miss it. The width lies 16 bytes into the first frame, which starts 4 after the count.
    struct Case {
        char const* what;
        std::string bytes;
    } const cases[] = {
        {"not an animation", "RIFF" + good.substr(4)},
        {"cut in the header", good.substr(0, 10)},
        {"cut in a frame", good.substr(0, frameCount + 30)},
        {"cut in the script", good.substr(0, good.size() - 5)},
        {"name longer than the file", patchInt(12, 0x7FFFFFF0)},
        {"frame count past the end", patchInt(frameCount, 50000000)},
        {"image block missing",
         good.substr(0, good.find("IMGN")) + "XXXX" + good.substr(good.find("IMGN") + 4)},
        {"negative frame width", patchInt(frameCount + 4 + 16, -3)},
    };
    for (Case const& c : cases) {
        mLog.clear();
        bool ok = true;
        auto t = Parse(WriteFile("bad.anm", c.bytes), &ok);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_TRUE(Logged("is not a valid .anm file")) << c.what;
        // Unlike a cut XML file, a bad .anm keeps nothing: even when the cut is in the script,
        // behind both whole frames, the count is 0.
        EXPECT_EQ(t->GetNumFrames(), 0) << c.what;
    }
    // A non-finite transform value is refused too.
    TAnimatedTextureData nan = SampleData();
    nan.mFrames[1].mXform[2] = std::numeric_limits<float>::infinity();
    bool ok = true;
    Parse(WriteFile("nan.anm", TAnmWriter::Write(nan, 2, true)), &ok);
    EXPECT_FALSE(ok);
}

// A string is stored as a length and then that many bytes. Lengths 0 and -5 give an empty string;
// 1000 with three bytes left gives an empty one too, not the "abc" that is there.
TEST_F(TextureParseTest, ReadStringReadsALengthAndThatManyBytes) {
    std::string bytes;
    TAnmWriter::PutString(&bytes, "hello");
    TAnmWriter::PutInt(&bytes, 0);
    TAnmWriter::PutInt(&bytes, -5);
    TAnmWriter::PutInt(&bytes, 1000);  // longer than the rest
    bytes += "abc";
    str const name = WriteFile("strings.bin", bytes);
    TFile* file = qz_open(name.c_str(), kFileRead);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadString(file), str("hello"));
    EXPECT_EQ(ReadString(file), str());
    EXPECT_EQ(ReadString(file), str());
    EXPECT_EQ(ReadString(file), str());
    EXPECT_TRUE(qz_eof(file) || qz_tell(file) == static_cast<long>(bytes.size()));
    qz_close(file);
}

}  // namespace
