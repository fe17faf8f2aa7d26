/*
 * Turns an animation file into a texture with frames and a play script, and draws one frame of it
 * at a time. Get first asks the asset registry; on a miss it registers a new object, parses the
 * file and then loads the sheet. The parse has to come before the loading, because it fills in the
 * folder and the image and mask names that LoadTextures joins into paths. XML and .anm files fill
 * the same data record, which the frame queries and DrawSprite read afterwards through the current
 * frame index.
 */
#include "core/anim/animatedtexture.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/anim/animatedparticleframes.h"
#include "core/anim/anmreader.h"
#include "core/asset/assetmanager.h"
#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/render/renderer.h"
#include "core/xml/xmlnode.h"

namespace {

// Numbers of the animation XML read as atoi and atof read them: leading blanks skipped,
// reading stops at the first character that does not fit, nothing readable gives 0.
int ReadInt(str const& text) {
    // strtol stops at the limits of long, which may be wider than int, so the value is clamped
    // again before the cast: "99999999999" gives INT_MAX whatever the size of long.
    long const value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Text such as "nan" or "inf" is passed on as a non-finite value; ParseFromXML checks the alpha it
// reads here with isfinite.
float ReadFloat(str const& text) {
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

// The six numbers of an "xform" attribute; false when fewer than six are there or one is
// not finite.
bool ReadTransform(str const& text, float out[6]) {
    // Only blanks and tabs may stand before a number's text here, so "1 0 0 1 5 5" is read but
    // "1,0,0,1,5,5" fails at the first comma. Text after the sixth number is ignored. On failure
    // the numbers already read stay in out.
    char const* at = text.c_str();
    for (int i = 0; i < 6; ++i) {
        while (*at == ' ' || *at == '\t') ++at;
        if (!*at) return false;
        char* end = nullptr;
        double const value = std::strtod(at, &end);
        // end == at means that strtod found no number at this place.
        if (end == at || !std::isfinite(value)) return false;
        out[i] = static_cast<float>(value);
        at = end;
    }
    return true;
}

// Only text is lowered, so part has to be given in lower case. The cast to unsigned char is needed
// because tolower is undefined for negative char values.
bool ContainsNoCase(str const& text, char const* part) {
    std::string lower(text.c_str());
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find(part) != std::string::npos;
}

// The folder of a resolved name, with its trailing separator; empty without one.
str FolderOf(str const& name) {
    // "anims/cat.xml" gives "anims/" and "cat.xml" gives an empty string, so the result can be put
    // straight in front of another file name.
    std::string const text(name.c_str());
    size_t const cut = text.find_last_of("/\\");
    return cut == std::string::npos ? str() : str(text.substr(0, cut + 1).c_str());
}

}  // namespace

str ReadString(TFile* file) {
    str value;
    if (!file) return value;
    TAnmReader reader(file);
    if (!reader.ReadString(&value)) {
        // After a failed read the file stands at its end, so a caller that goes on reading finds
        // no more data instead of bytes from the middle of a broken string.
        file->Seek(0, kSeekFromEnd);
        return str();
    }
    return value;
}

boost::shared_ptr<TAnimatedTexture> TAnimatedTexture::Get(str file, str image, str mask) {
    if (boost::shared_ptr<TAnimatedTexture> live = InternalGet(GetHandle(file, image, mask))) return live;
    boost::shared_ptr<TAnimatedTexture> texture = InternalNew(file, image, mask);
    if (!texture->ParseAnimation(image, mask)) return boost::shared_ptr<TAnimatedTexture>();
    if (!texture->LoadTextures()) return boost::shared_ptr<TAnimatedTexture>();
    return texture;
}

// The names are not resolved first, so "cat" and "cat.xml" are different keys and give two objects
// even when both lead to the same file.
str TAnimatedTexture::GetHandle(str file, str image, str mask) {
    return file + ":" + image + ":" + mask;
}

// Without an asset manager nothing is found here and InternalNew registers nothing, so Get then
// builds a separate texture on each call.
boost::shared_ptr<TAnimatedTexture> TAnimatedTexture::InternalGet(str key) {
    TAssetManager* registry = TAssetManager::GetInstance();
    if (!registry) return boost::shared_ptr<TAnimatedTexture>();
    return TAsset::GetCast<TAnimatedTexture>(registry->GetAsset(key));
}

boost::shared_ptr<TAnimatedTexture> TAnimatedTexture::InternalNew(str file, str image, str mask) {
    boost::shared_ptr<TAnimatedTexture> texture(new TAnimatedTexture(file));
    if (TAssetManager* registry = TAssetManager::GetInstance())
        registry->AddAsset(GetHandle(file, image, mask), texture);
    return texture;
}

// The record is allocated here and freed in the destructor; the methods between use mAnim without
// a null check.
TAnimatedTexture::TAnimatedTexture(str file) : mAnim(new TAnimatedTextureData) {
    mAnim->mFileName = file;
    // Particles may show this animation's frames.
    TAnimatedParticleFrames::Install();
}

TAnimatedTexture::~TAnimatedTexture() {
    delete mAnim;
}

// The name is tried as given, then with ".xml", then with ".anm", and the first hit wins: "cat"
// with both cat.xml and cat.anm present reads the XML file. The resolved name, not the passed one,
// chooses the parser and gives the folder.
bool TAnimatedTexture::ParseAnimation(str image, str mask) {
    str const& file = mAnim->mFileName;
    str resolved;
    if (TFile::Exists(file)) {
        resolved = file;
    } else if (TFile::Exists(file + ".xml")) {
        resolved = file + ".xml";
    } else if (TFile::Exists(file + ".anm")) {
        resolved = file + ".anm";
    } else {
        WriteDbg("Animation %s not found", file.c_str());
        return false;
    }
    bool parsed = false;
    if (ContainsNoCase(resolved, ".xml")) {
        parsed = ParseFromXML(resolved);
    } else if (ContainsNoCase(resolved, ".anm")) {
        parsed = ParseFromANM(resolved);
    } else {
        WriteDbg("Animation %s is neither an .xml nor an .anm file", file.c_str());
    }
    if (!parsed) return false;
    mAnim->mPath = FolderOf(resolved);
    // Applied after the parse, because the parser stores the file's own image and mask names and
    // would overwrite the overrides. An empty override keeps the file's name.
    if (!image.empty()) mAnim->mImage = image;
    if (!mask.empty()) mAnim->mMask = mask;
    return true;
}

bool TAnimatedTexture::ParseFromXML(str path) {
    char const* name = mAnim->mFileName.c_str();
    TXmlNode document;
    // A read error is only logged here; whether a sequence node can be found decides if the parse
    // goes on.
    if (!document.ParseFile(path.c_str())) WriteDbg("Animation %s could not be read as XML", name);
    TXmlNode* sequence = document.GetChild("sequence");
    if (!sequence) {
        WriteDbg("Animation %s does not contain a sequence node", name);
        return false;
    }
    mAnim->mName = sequence->GetAttribute("name");
    mAnim->mSource = sequence->GetAttribute("source");

    // A missing img or framelist clears ok but does not return, so one run logs the problems of
    // both nodes and still sets a script.
    bool ok = true;
    if (TXmlNode* img = sequence->GetChild("img")) {
        if (!img->GetAttribute("regx").empty()) {
            mAnim->mRegX = ReadInt(img->GetAttribute("regx"));
            mAnim->mRegY = ReadInt(img->GetAttribute("regy"));
        }
        mAnim->mWidth = ReadInt(img->GetAttribute("w"));
        mAnim->mHeight = ReadInt(img->GetAttribute("h"));
        mAnim->mImage = img->GetAttribute("name");
        mAnim->mMask = img->GetAttribute("mask");
    } else {
        WriteDbg("Animation %s does not contain an img node", name);
        ok = false;
    }

    TXmlNode* list = sequence->GetChild("framelist");
    std::vector<TXmlNode*> elements;
    if (list) {
        str childName;
        TXmlNode* child = nullptr;
        list->ResetChildren();
        while (list->GetNextChild(&childName, &child))
            if (childName == "frame") elements.push_back(child);
    }
    if (!list) {
        WriteDbg("Animation %s does not contain a framelist node", name);
        ok = false;
    } else if (elements.empty()) {
        WriteDbg("Animation %s does not contain any frames!", name);
        ok = false;
    } else {
        // The frames are built in a local vector, so a bad frame leaves the record's own frames
        // untouched. It gets its full size before the loop, which keeps the reference to frames[i]
        // valid throughout.
        std::vector<TAnimationFrame> frames(elements.size());
        int maxWidth = 0, maxHeight = 0;
        bool framesOk = true;
        for (size_t i = 0; i < elements.size() && framesOk; ++i) {
            TXmlNode* element = elements[i];
            TAnimationFrame& frame = frames[i];
            frame.mX = ReadInt(element->GetAttribute("x"));
            frame.mY = ReadInt(element->GetAttribute("y"));
            frame.mWidth = ReadInt(element->GetAttribute("w"));
            frame.mHeight = ReadInt(element->GetAttribute("h"));
            frame.mName = element->GetAttribute("name");
            str const alpha = element->GetAttribute("alpha");
            frame.mAlpha = alpha.empty() ? 1.0f : ReadFloat(alpha);
            // A frame without regx takes both coordinates from the frame before it: if only the
            // first has (10, 20), all later ones get (10, 20). A first frame without regx keeps
            // (0, 0). Alpha is not inherited; without the attribute it is 1.
            if (!element->GetAttribute("regx").empty()) {
                frame.mRegX = ReadInt(element->GetAttribute("regx"));
                frame.mRegY = ReadInt(element->GetAttribute("regy"));
            } else if (i > 0) {
                frame.mRegX = frames[i - 1].mRegX;
                frame.mRegY = frames[i - 1].mRegY;
            }
            str const xform = element->GetAttribute("xform");
            if (!xform.empty()) {
                if (!ReadTransform(xform, frame.mXform)) {
                    WriteDbg("Animation %s: frame %d has a bad xform \"%s\"", name, static_cast<int>(i + 1),
                             xform.c_str());
                    framesOk = false;
                }
            } else if (i > 0) {
                // The kNoTransform marker is copied like any other value, so frames after one
                // without a transform have none either until an xform appears.
                for (int k = 0; k < 6; ++k) frame.mXform[k] = frames[i - 1].mXform[k];
            }
            // The sums are made in 64 bits, since x = 2147483647 with w = 1 would overflow an int.
            // DrawSprite relies on these bounds when it casts the rectangle to unsigned and adds
            // the size to the origin.
            if (frame.mX < 0 || frame.mY < 0 || frame.mWidth < 0 || frame.mHeight < 0 ||
                static_cast<long long>(frame.mX) + frame.mWidth > INT_MAX ||
                static_cast<long long>(frame.mY) + frame.mHeight > INT_MAX || !std::isfinite(frame.mAlpha)) {
                WriteDbg("Animation %s: frame %d has bad numbers", name, static_cast<int>(i + 1));
                framesOk = false;
            }
            if (frame.mWidth > maxWidth) maxWidth = frame.mWidth;
            if (frame.mHeight > maxHeight) maxHeight = frame.mHeight;
            str anchorName;
            TXmlNode* anchor = nullptr;
            element->ResetChildren();
            while (element->GetNextChild(&anchorName, &anchor)) {
                if (anchorName != "anchor") continue;
                TAnimationAnchor a;
                a.mName = anchor->GetAttribute("name");
                a.mX = ReadInt(anchor->GetAttribute("x"));
                a.mY = ReadInt(anchor->GetAttribute("y"));
                frame.mAnchors.push_back(a);
            }
            frame.mAnchorCount = static_cast<int>(frame.mAnchors.size());
        }
        // Good frames are kept even when the parse fails for another reason.
        if (framesOk) {
            mAnim->mFrames.swap(frames);
            // ValidFrame checks against mFrameCount while GetFrame indexes mFrames, so the two
            // have to change together.
            mAnim->mFrameCount = static_cast<int>(mAnim->mFrames.size());
            mAnim->mMaxWidth = maxWidth;
            mAnim->mMaxHeight = maxHeight;
        }
        ok = ok && framesOk;
    }

    if (TXmlNode* script = sequence->GetChild("script")) {
        str const text = script->GetAttribute("luascript");
        // A non-empty luascript attribute wins over the text inside the script node.
        mAnim->mScriptText = text.empty() ? script->GetContent() : text;
    } else {
        // Has to come after the frames are stored, because the default text lists mFrameCount
        // frames.
        SetDefaultScript();
    }
    return ok;
}

bool TAnimatedTexture::ParseFromANM(str path) {
    TFile* file = qz_open(path.c_str(), kFileRead);
    if (!file) {
        WriteDbg("Animation %s could not be opened", mAnim->mFileName.c_str());
        return false;
    }
    TAnmReader reader(file);
    bool const ok = reader.Read(mAnim);
    // Closed before the result is looked at, so a failed read does not leave the file open. The
    // error text comes from the reader, which outlives the close.
    qz_close(file);
    if (!ok) {
        WriteDbg("Animation %s is not a valid .anm file: %s", mAnim->mFileName.c_str(),
                 reader.GetError().c_str());
        return false;
    }
    if (!reader.HadScript()) SetDefaultScript();
    return true;
}

// With folder "anims/" and image "cat.png", "anims/cat.png" is tried first and then plain
// "cat.png". Image and mask are tried as a pair, both in the folder or both by their bare names.
// An empty mask is passed as null, because joined to the folder it would name the folder itself.
bool TAnimatedTexture::LoadTextures() {
    TTextureData* data = GetTextureData();
    data->SetFlag(TTextureData::kSurfaceAlpha, true);
    data->SetFlag(TTextureData::kSurfaceAutoAlpha, false);
    str const& path = mAnim->mPath;
    str const& image = mAnim->mImage;
    str const& mask = mAnim->mMask;
    if (mask.empty()) {
        return data->LoadFile((path + image).c_str(), nullptr) || data->LoadFile(image.c_str(), nullptr);
    }
    return data->LoadFile((path + image).c_str(), (path + mask).c_str()) ||
           data->LoadFile(image.c_str(), mask.c_str());
}

// Three frames give "frames{1,2,3};", counted from 1 because the script's frames() subtracts 1
// before it calls SetCurrentFrame. Without frames the function only sets the delay.
void TAnimatedTexture::SetDefaultScript() {
    str text("function DoAnim()\n");
    text += "    delay(60);\n";
    if (mAnim->mFrameCount > 0) {
        text += "    frames{";
        for (int i = 1; i <= mAnim->mFrameCount; ++i) text += str::getFormatted(i == 1 ? "%d" : ",%d", i);
        text += "};\n";
    }
    text += "end\n";
    mAnim->mScriptText = text;
}

void TAnimatedTexture::SetCurrentFrame(int frame) {
    // -1 is stored too; GetFrame then returns null, so both sizes are 0 and DrawSprite draws
    // nothing.
    if (frame >= -1 && frame < mAnim->mFrameCount) mAnim->mCurrentFrame = frame;
}

unsigned int TAnimatedTexture::GetWidth() const {
    TAnimationFrame const* frame = GetFrame(mAnim->mCurrentFrame);
    return frame ? static_cast<unsigned int>(frame->mWidth) : 0;
}

unsigned int TAnimatedTexture::GetHeight() const {
    TAnimationFrame const* frame = GetFrame(mAnim->mCurrentFrame);
    return frame ? static_cast<unsigned int>(frame->mHeight) : 0;
}

TAnimationFrame const* TAnimatedTexture::GetFrame(int frame) const {
    return ValidFrame(frame) ? &mAnim->mFrames[static_cast<size_t>(frame)] : nullptr;
}

TRect TAnimatedTexture::GetFrameRect(int frame) const {
    TAnimationFrame const* f = GetFrame(frame);
    if (!f) return TRect(0, 0, 0, 0);
    // Right and bottom lie one past the last pixel: x = 10 with a width of 32 gives 10 to 42.
    return TRect(f->mX, f->mY, f->mX + f->mWidth, f->mY + f->mHeight);
}

TPoint TAnimatedTexture::GetRegistrationPoint(int frame) const {
    TAnimationFrame const* f = GetFrame(frame);
    return f ? TPoint(f->mRegX, f->mRegY) : TPoint(0, 0);
}

void TAnimatedTexture::DrawSprite(float x, float y, float alpha, float scale, float rotation,
                                  unsigned int flags) {
    if (!TRenderer::GetInstance()->In2d()) return;
    TDrawSpec spec(TVec2(x, y), alpha, scale, flags);
    if (rotation != 0.0f) spec.mMatrix.Rotate(rotation);
    DrawSprite(spec);
}

// Works on a copy, so the caller's spec stays unchanged. A centre the caller has set is kept;
// otherwise the registration point is used, mirrored for a flip: in a frame 40 wide, a point at x
// = 10 moves to 30.
void TAnimatedTexture::DrawSprite(TDrawSpec const& spec) {
    TAnimationFrame const* frame = GetFrame(mAnim->mCurrentFrame);
    if (!frame) return;
    TDrawSpec draw(spec);
    if (!(draw.mFlags & TDrawSpec::kUseCenter)) {
        draw.mFlags |= TDrawSpec::kUseCenter;
        float x = static_cast<float>(frame->mRegX), y = static_cast<float>(frame->mRegY);
        // A flipped frame turns about its registration point.
        if (draw.mFlags & TDrawSpec::kFlipHorizontal) x = static_cast<float>(frame->mWidth) - x;
        if (draw.mFlags & TDrawSpec::kFlipVertical) y = static_cast<float>(frame->mHeight) - y;
        draw.mCenter = TVec2(x, y);
    }
    // Matrices act on row vectors, so the left factor applies first: the frame's own transform,
    // then the caller's matrix.
    if (frame->HasTransform()) draw.mMatrix = frame->TransformMatrix() * draw.mMatrix;
    if (frame->mWidth == 0) return;
    uint32_t const left = static_cast<uint32_t>(frame->mX), top = static_cast<uint32_t>(frame->mY);
    uint32_t const right = left + static_cast<uint32_t>(frame->mWidth);
    uint32_t const bottom = top + static_cast<uint32_t>(frame->mHeight);
    if (draw.mFlags & TDrawSpec::kUseSourceRect) {
        // The draw spec's source rectangle is relative to the frame, cut to it.
        auto cut = [](uint32_t origin, uint32_t offset, uint32_t limit) {
            // Added in 64 bits so that a very large offset is cut to the limit instead of wrapping
            // round to a small value.
            return static_cast<uint32_t>(std::min<uint64_t>(uint64_t(origin) + offset, limit));
        };
        TURect& r = draw.mSourceRect;
        // For a frame from 100 to 132 in the sheet, a source rectangle from 8 to 40 becomes 108 to
        // 132. One that starts beyond the frame's edge ends up empty.
        r = TURect(cut(left, r.left, right), cut(top, r.top, bottom), cut(left, r.right, right),
                   cut(top, r.bottom, bottom));
    } else {
        draw.mFlags |= TDrawSpec::kUseSourceRect;
        draw.mSourceRect = TURect(left, top, right, bottom);
    }
    draw.mAlpha *= frame->mAlpha;
    // The class name is needed: an unqualified call would come back to this method and recurse.
    TTexture::DrawSprite(draw);
}
