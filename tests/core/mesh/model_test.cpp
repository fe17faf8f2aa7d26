// Mesh assets: ".mesh" files written by the mesh writer or byte by byte, loaded, cached by
// name through the registry, and refused when malformed.
#include "core/mesh/model.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/asset/assetmanager.h"
#include "core/base/debug.h"
#include "core/mesh/meshwriter.h"

namespace {

// Takes the eight numbers in the order the file stores them: position, normal, then texture
// coordinates.
TMeshVertex Vertex(float px, float py, float pz, float nx, float ny, float nz, float u, float v) {
    TMeshVertex out;
    out.position = TVec3(px, py, pz);
    out.normal = TVec3(nx, ny, nz);
    out.uv = TVec2(u, v);
    return out;
}

// Little-endian 16-bit values after a four-byte tag.
std::string Bytes(char const* tag, std::vector<int> const& values) {
    std::string out(tag, 4);
    // Masking keeps the two's complement bits of negative values: -1000 is 0xFC18 and is written
    // as 18 FC.
    for (int v : values) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
    }
    return out;
}

// Gives each test its own folder and collects debug output in mLog, so tests can check how many
// lines a load reported and what they said.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/velmora-mesh-XXXXXX";
        char* made = mkdtemp(pattern);
        // Checked before the assignment below, as a std::string must not be built from a null
        // pointer.
        ASSERT_NE(made, nullptr);
        mFolder = made;
        SetDbgSink([this](char const* line) { mLog.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this, so it has to be removed before the fixture is destroyed.
        SetDbgSink(nullptr);
        // With an error code, a failed removal is reported there instead of being thrown out of
        // TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    // Writes the file and returns its logical name (a literal path).
    std::string Write(std::string const& file, std::string const& bytes) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before its name is handed out.
        std::ofstream(mFolder + "/" + file, std::ios::binary) << bytes;
        return "::" + mFolder + "/" + file;
    }

    // x sets only the first vertex. Tests write the same file again with another x to see which
    // contents a model was loaded from.
    std::string Triangle(float x) {
        std::vector<TMeshVertex> const vertices = {
            Vertex(x, 0, 0, 0, 0, 1, 0, 0), Vertex(1, 0, 0, 0, 0, 1, 1, 0), Vertex(0, 1, 0, 0, 0, 1, 0, 1)};
        std::string bytes;
        // EXPECT is used because ASSERT cannot return from a function that has a string result.
        EXPECT_TRUE(TMeshWriter::Encode(vertices, {0, 1, 2}, &bytes));
        return bytes;
    }

    std::string mFolder;
    std::vector<std::string> mLog;
};

// After the tag the file holds the vertex count and the triangle count, then eight values per
// vertex and three indices per triangle. Vertex values are divided by 1000, so 32767 reads as
// 32.767, while indices are used as they are.
TEST_F(ModelTest, LoadsVerticesAndIndicesInThousandths) {
    // Two vertices, one triangle; values at the ends of the range.
    std::string const name = Write("pair.mesh", Bytes("TRIS", {2,     1,                                   //
                                                               -1000, 32767, -32768, 0, 1, -1, 500, 1000,  //
                                                               1,     2,     3,      4, 5, 6,  7,   8,     //
                                                               1,     0,     1}) +
                                                    "trailing bytes are not read");
    TModel model;
    ASSERT_TRUE(model.Init(name.c_str()));
    TModelData const* data = model.GetData();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->GetVertexCount(), 2u);
    ASSERT_EQ(data->GetIndexCount(), 3u);
    TMeshVertex const& v = data->vertices[0];
    EXPECT_FLOAT_EQ(v.position.x, -1.0f);
    EXPECT_FLOAT_EQ(v.position.y, 32.767f);
    EXPECT_FLOAT_EQ(v.position.z, -32.768f);
    EXPECT_FLOAT_EQ(v.normal.y, 0.001f);
    EXPECT_FLOAT_EQ(v.normal.z, -0.001f);
    EXPECT_FLOAT_EQ(v.uv.x, 0.5f);
    EXPECT_FLOAT_EQ(v.uv.y, 1.0f);
    EXPECT_FLOAT_EQ(data->vertices[1].uv.y, 0.008f);
    EXPECT_EQ(data->indices, (std::vector<uint16_t>{1, 0, 1}));
    EXPECT_EQ(std::string(data->name.c_str()), name);
    EXPECT_TRUE(mLog.empty());

    // Eight bytes: an empty mesh.
    ASSERT_TRUE(model.Init(Write("empty.mesh", Bytes("TRIS", {0, 0})).c_str()));
    EXPECT_EQ(model.GetData()->GetVertexCount(), 0u);
    EXPECT_EQ(model.GetData()->GetIndexCount(), 0u);
}

TEST_F(ModelTest, MalformedFilesAreRefusedWithALogLine) {
    struct Case {
        char const* what;
        std::string bytes;
    };
    std::string const triangle = Triangle(0);
    // Each row breaks one rule. The header needs eight bytes but one row has five; another
    // announces two vertices and carries the eight values of one; the index row has a single
    // vertex, so its last index, 1, is out of range.
    Case const cases[] = {
        {"wrong magic", Bytes("TRIX", {0, 0})},
        {"header cut short", std::string("TRIS\x01", 5)},
        {"vertices past the end", Bytes("TRIS", {2, 0, 1, 2, 3, 4, 5, 6, 7, 8})},
        {"indices past the end", triangle.substr(0, triangle.size() - 1)},
        {"an index past the vertices", Bytes("TRIS", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})},
        {"an empty file", ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        TModel model;
        ASSERT_TRUE(model.Init(Write("good.mesh", triangle).c_str()));
        // Cleared after the good load, so the count below covers the failed one alone.
        mLog.clear();
        // A failed load also drops the mesh loaded before.
        EXPECT_FALSE(model.Init(Write("bad.mesh", c.bytes).c_str()));
        EXPECT_EQ(model.GetData(), nullptr);
        EXPECT_EQ(mLog.size(), 1u);
    }
}

TEST_F(ModelTest, GetSharesALiveModelAndLoadsAgainAfterIt) {
    // Get takes no registry argument, yet its models can be looked up in this one, so the registry
    // has to exist before the first Get.
    TAssetManager registry;
    std::string const name = Write("tri.mesh", Triangle(0.25f));
    boost::shared_ptr<TModel> first = TModel::Get(name.c_str());
    ASSERT_TRUE(first);
    EXPECT_EQ(TModel::Get(name.c_str()), first);
    EXPECT_STREQ(first->GetTypeName(), "TModel");
    EXPECT_TRUE(first->IsKindOf(TAsset::ClassId()));
    EXPECT_EQ(TAsset::GetCast<TModel>(registry.GetAsset(name.c_str())), first);

    // Restore reads the file again.
    Write("tri.mesh", Triangle(0.75f));
    // Reloads into the same object, so those already holding the model see the new data.
    first->Restore();
    EXPECT_FLOAT_EQ(first->GetData()->vertices[0].position.x, 0.75f);

    // Once nobody holds it, the next Get loads the file again.
    first.reset();
    Write("tri.mesh", Triangle(-2.5f));
    boost::shared_ptr<TModel> second = TModel::Get(name.c_str());
    ASSERT_TRUE(second);
    EXPECT_FLOAT_EQ(second->GetData()->vertices[0].position.x, -2.5f);
}

// Another kind of asset under the same name as a mesh.
class TOtherAsset : public TAsset {
    VELMORA_CLASS_IDENTITY(TOtherAsset, TAsset)
};

TEST_F(ModelTest, GetIsNotFooledByAnotherKindUnderTheName) {
    TAssetManager registry;
    std::string const name = Write("shared.mesh", Triangle(0));
    boost::shared_ptr<TAsset> other(new TOtherAsset());
    // The test keeps its own pointer to this asset, so the name is still taken by a live object
    // when Get runs. Get must check the kind, load the mesh and put it in the entry's place.
    registry.AddAsset(name.c_str(), other);
    boost::shared_ptr<TModel> model = TModel::Get(name.c_str());
    ASSERT_TRUE(model);
    EXPECT_EQ(registry.GetAsset(name.c_str()), boost::shared_ptr<TAsset>(model));
}

TEST_F(ModelTest, GetFailsWithoutCachingForMissingAndMisnamedFiles) {
    TAssetManager registry;
    // Named without ".mesh": refused before any file is opened, even when one exists.
    std::string const misnamed = Write("mesh.bin", Triangle(0));
    EXPECT_FALSE(TModel::Get(misnamed.c_str()));
    std::string const missing = "::" + mFolder + "/missing.mesh";
    EXPECT_FALSE(TModel::Get(missing.c_str()));
    // One line for each refused name; the second belongs to the missing file.
    ASSERT_EQ(mLog.size(), 2u);
    EXPECT_EQ(mLog[1], "TModel::Init: Failed to load " + missing);
    EXPECT_EQ(registry.GetEntryCount(), 0u);
}

TEST(MeshWriterTest, EncodesRoundedClampedValuesAndRefusesBadIndices) {
    std::string bytes;
    std::vector<TMeshVertex> vertices(1);
    // Values are multiplied by 1000, rounded and clamped to 16 bits: 0.0015 gives 1.5 and becomes
    // 2, while -40000 and 40000 stop at -32768 and 32767.
    vertices[0].position = TVec3(0.0015f, -40.0f, 40.0f);
    ASSERT_TRUE(TMeshWriter::Encode(vertices, {}, &bytes));
    EXPECT_EQ(bytes, Bytes("TRIS", {1, 0, 2, -32768, 32767, 0, 0, 0, 0, 0}));
    // Index 1 has no vertex to refer to, as there is just one. The call after it fails because two
    // indices do not make a whole triangle.
    EXPECT_FALSE(TMeshWriter::Encode(vertices, {0, 0, 1}, &bytes));
    EXPECT_FALSE(TMeshWriter::Encode(vertices, {0, 0}, &bytes));
}

}  // namespace
