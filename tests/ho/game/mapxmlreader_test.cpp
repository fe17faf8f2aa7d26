// The game-map reader: the elements of "gamemap" in document order with their resource groups
// and levels, the play queue of "levelmap", and the edges of the format as one table.
#include "game/mapxmlreader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/image/imagefixtures.h"
#include "core/io/file.h"
#include "core/xml/xmlnode.h"

namespace {

// An element as one line: name, type, file, groups (name:unload), levels (name:file:open),
// start level.
std::string DescribeMapElement(tElement const& e) {
    std::string text =
        std::string(e.mName.c_str()) + " " + e.mType.c_str() + " file=" + e.mFile.c_str() + " res=[";
    for (tRes const& r : e.mResources)
        text += std::string(r.mName.c_str()) + ":" + (r.mUnload ? "1" : "0") + " ";
    text += "] levels=[";
    for (tLevel const& l : e.mLevels)
        text += std::string(l.mName.c_str()) + ":" + l.mFile.c_str() + ":" + (l.mOpen ? "1" : "0") + " ";
    return text + "] start=" + e.mStartLevel.c_str();
}

struct TReadMap {
    TElementList elements;
    TElementQueue queue;
    std::string Elements() const {
        std::string text;
        for (auto const& e : elements) text += DescribeMapElement(*e) + "; ";
        return text;
    }
    std::string Queue() const {
        std::string text;
        for (tElement const* e : queue) text += std::string(e->mName.c_str()) + " ";
        return text;
    }
};

TReadMap ReadMapText(std::string const& text, TMapXmlreader* reader = nullptr) {
    TXmlNode document;
    document.ParseString(text.c_str());
    TReadMap map;
    TMapXmlreader own;
    (reader ? *reader : own).Parse(document, &map.elements, &map.queue);
    return map;
}

}  // namespace

TEST(MapXmlreaderTest, TheSampleShapeReadsIntoElementsAndQueue) {
    TReadMap const map = ReadMapText(R"(<?xml version="1.0"?>
        <gamemap>
          <chapters>
            <chapter name="ch1" file="unused">
              <resources><resgroup name="ch1" unload="1"/><resgroup name="common"/></resources>
              <levels start="hall">
                <level name="hall" file="rooms/hall.xml" open="1"/>
                <level name="study" file="rooms/study.xml" open="0"/>
              </levels>
            </chapter>
          </chapters>
          <comics><comic name="intro" file="comics/intro.xml"><resources><resgroup name="c"/></resources></comic></comics>
          <flash><movie name="outro" file="movies/outro.swf"/></flash>
        </gamemap>
        <levelmap><element name="intro"/><element name="ch1"/><element name="outro"/></levelmap>)");
    EXPECT_EQ(
        "ch1 chapter file=unused res=[ch1:1 common:0 ] "
        "levels=[hall:rooms/hall.xml:1 study:rooms/study.xml:0 ] start=hall; "
        "intro comics file=comics/intro.xml res=[c:0 ] levels=[] start=; "
        "outro flash file=movies/outro.swf res=[] levels=[] start=; ",
        map.Elements());
    EXPECT_EQ("intro ch1 outro ", map.Queue());
}

TEST(MapXmlreaderTest, EdgesOfTheFormat) {
    struct Case {
        char const* what;
        char const* xml;
        char const* elements;
        char const* queue;
    } const cases[] = {
        {"a levelmap before the gamemap queues nothing",
         R"(<levelmap><element name="a"/></levelmap><gamemap><chapters><chapter name="a"/></chapters></gamemap>)",
         "a chapter file= res=[] levels=[] start=; ", ""},
        {"an element named twice is queued twice",
         R"(<gamemap><chapters><chapter name="a"/></chapters></gamemap>
            <levelmap><element name="a"/><element name="a"/></levelmap>)",
         "a chapter file= res=[] levels=[] start=; ", "a a "},
        {"only \"1\" unloads and opens",
         R"(<gamemap><chapters><chapter name="a">
              <resources><resgroup name="t" unload="true"/><resgroup name="y" unload="yes"/>
                         <resgroup name="b" unload=" 1"/><resgroup name="one" unload="1"/></resources>
              <levels><level name="l1" open="yes"/><level name="l2" open="true"/><level name="l3" open="1"/>
                      <level name="l4"/></levels>
            </chapter></chapters></gamemap>)",
         "a chapter file= res=[t:0 y:0 b:0 one:1 ] levels=[l1::0 l2::0 l3::1 l4::0 ] start=; ", ""},
        {"a movie's resources are not read",
         R"(<gamemap><flash><movie name="m" file="m.swf"><resources><resgroup name="g"/></resources>
            <levels start="x"><level name="x"/></levels></movie></flash></gamemap>)",
         "m flash file=m.swf res=[] levels=[] start=; ", ""},
        {"a comic's levels are not read",
         R"(<gamemap><comics><comic name="c" file="c.xml"><levels start="x"><level name="x"/></levels>
            <resources><resgroup name="g" unload="1"/></resources></comic></comics></gamemap>)",
         "c comics file=c.xml res=[g:1 ] levels=[] start=; ", ""},
        {"repeated levels and resources add up; the last levels names the start",
         R"(<gamemap><chapters><chapter name="a">
              <levels start="one"><level name="one"/></levels>
              <resources><resgroup name="g1"/></resources>
              <levels start="two"><level name="two"/></levels>
              <resources><resgroup name="g2"/></resources>
              <levels><level name="three"/></levels>
            </chapter></chapters></gamemap>)",
         "a chapter file= res=[g1:0 g2:0 ] levels=[one::0 two::0 three::0 ] start=; ", ""},
        {"a chapter without levels has no rooms and no start",
         R"(<gamemap><chapters><chapter name="a"><resources/></chapter></chapters></gamemap>)",
         "a chapter file= res=[] levels=[] start=; ", ""},
        {"unqueued elements stay listed; unknown queue names are skipped",
         R"(<gamemap><chapters><chapter name="a"/><chapter name="b"/></chapters></gamemap>
            <levelmap><element name="nobody"/><element name="b"/><other name="a"/></levelmap>)",
         "a chapter file= res=[] levels=[] start=; b chapter file= res=[] levels=[] start=; ", "b "},
        {"other names are skipped at every level",
         R"(<map><chapters><chapter name="x"/></chapters></map>
            <gamemap><chapter name="y"/><chapters><comic name="z"/><chapter name="a"><level name="l"/>
            <levels><room name="r"/></levels></chapter></chapters><movie name="w"/></gamemap>)",
         "a chapter file= res=[] levels=[] start=; ", ""},
        {"elements of several gamemaps join in document order; a queue sees only those before it",
         R"(<gamemap><chapters><chapter name="a"/></chapters></gamemap>
            <levelmap><element name="a"/><element name="b"/></levelmap>
            <gamemap><flash><movie name="b"/></flash></gamemap>
            <levelmap><element name="b"/></levelmap>)",
         "a chapter file= res=[] levels=[] start=; b flash file= res=[] levels=[] start=; ", "a b "},
        {"the first of two elements of one name is queued",
         R"(<gamemap><chapters><chapter name="a" file="first"/></chapters>
            <flash><movie name="a" file="second"/></flash></gamemap><levelmap><element name="a"/></levelmap>)",
         "a chapter file=first res=[] levels=[] start=; a flash file=second res=[] levels=[] start=; ", "a "},
        {"absent attributes read as empty", R"(<gamemap><chapters><chapter/></chapters></gamemap>
            <levelmap><element/></levelmap>)",
         " chapter file= res=[] levels=[] start=; ", " "},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        TReadMap const map = ReadMapText(c.xml);
        EXPECT_EQ(c.elements, map.Elements());
        EXPECT_EQ(c.queue, map.Queue());
    }
}

TEST(MapXmlreaderTest, QueueEntriesPointAtTheListedElementsWhichStayFindable) {
    TMapXmlreader reader;
    TReadMap const map = ReadMapText(R"(<gamemap><chapters><chapter name="a"/><chapter name="b"/></chapters>
        <flash><movie name="a"/></flash></gamemap><levelmap><element name="a"/><element name="a"/></levelmap>)",
                                     &reader);
    ASSERT_EQ(2u, map.queue.size());
    EXPECT_EQ(map.elements.front().get(), map.queue.front());
    EXPECT_EQ(map.queue.front(), map.queue.back());
    // Not queued, still found by name; the first of a name answers.
    tElement* b = reader.GetFromElements("b");
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(str("chapter"), b->mType);
    EXPECT_EQ(map.elements.front().get(), reader.GetFromElements("a"));
    EXPECT_EQ(nullptr, reader.GetFromElements("c"));
    EXPECT_EQ(nullptr, TMapXmlreader().GetFromElements("a"));
}

TEST(MapXmlreaderTest, TheFileIsReadAndAMissingOneLeavesTheListsAlone) {
    imagefixtures::TScratchFolder folder;
    std::ofstream(folder.Path("map.xml")) << R"(<gamemap><chapters><chapter name="a"/></chapters></gamemap>
        <levelmap><element name="a"/></levelmap>)";
    TReadMap map;
    TMapXmlreader reader;
    ASSERT_TRUE(reader.ParseXml(folder.Name("map.xml").c_str(), &map.elements, &map.queue));
    EXPECT_EQ("a ", map.Queue());
    EXPECT_FALSE(TMapXmlreader().ParseXml(folder.Name("none.xml").c_str(), &map.elements, &map.queue));
    EXPECT_EQ(1u, map.elements.size());
    EXPECT_EQ("a ", map.Queue());
}

// An author's mistakes are logged, one line each naming the file and the name, and the reading
// goes on as the format says.
TEST(MapXmlreaderTest, AnAuthorsMistakesAreLoggedOneLineEach) {
    struct Case {
        char const* what;
        char const* xml;
        std::vector<std::string> lines;  // the telling part of each line, in order
    } const cases[] = {
        {"a sound map",
         R"(<gamemap><chapters><chapter name="a"><levels start="l"><level name="l"/></levels>
            </chapter></chapters></gamemap><levelmap><!-- the chapter --><element name="a"/></levelmap>)",
         {}},
        {"a start that names no level",
         R"(<gamemap><chapters><chapter name="a"><levels start="hal">
            <level name="hall"/></levels></chapter></chapters></gamemap><levelmap><element name="a"/></levelmap>)",
         {"the chapter \"a\" starts at \"hal\", which is none of its levels"}},
        {"a chapter without levels",
         R"(<gamemap><chapters><chapter name="a"/></chapters></gamemap>
            <levelmap><element name="a"/></levelmap>)",
         {"the chapter \"a\" has no levels"}},
        {"a level named twice",
         R"(<gamemap><chapters><chapter name="a"><levels start="l"><level name="l"/>
            <level name="l"/></levels></chapter></chapters></gamemap><levelmap><element name="a"/></levelmap>)",
         {"the chapter \"a\" names the level \"l\" twice"}},
        {"two elements of one name",
         R"(<gamemap><flash><movie name="m"/><movie name="m"/></flash></gamemap>
            <levelmap><element name="m"/></levelmap>)",
         {"two elements are named \"m\""}},
        {"a level map that queues nothing",
         R"(<gamemap><flash><movie name="m"/></flash></gamemap>)",
         {"the level map queues nothing"}},
        {"unknown entries of the level map",
         R"(<gamemap><flash><movie name="m"/></flash></gamemap>
            <levelmap><elemnt name="m"/><element name="n"/><element name="m"/></levelmap>)",
         {"the level map holds <elemnt>", "the level map names \"n\", which no element before it has"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        SetDbgSink([&log](char const* line) { log.emplace_back(line); });
        ReadMapText(c.xml);
        SetDbgSink(nullptr);
        ASSERT_EQ(c.lines.size(), log.size());
        for (size_t i = 0; i < log.size(); ++i) {
            EXPECT_NE(std::string::npos, log[i].find("Game map (document): " + c.lines[i])) << log[i];
        }
    }
    // Read from a file, the line names it.
    imagefixtures::TScratchFolder folder;
    std::ofstream(folder.Path("map.xml")) << "<gamemap/>";
    std::vector<std::string> log;
    SetDbgSink([&log](char const* line) { log.emplace_back(line); });
    TReadMap map;
    TMapXmlreader().ParseXml(folder.Name("map.xml").c_str(), &map.elements, &map.queue);
    SetDbgSink(nullptr);
    ASSERT_EQ(1u, log.size());
    EXPECT_NE(std::string::npos, log[0].find(std::string("Game map ") + folder.Name("map.xml").c_str() + ":"))
        << log[0];
}
