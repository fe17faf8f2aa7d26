/*
 * Pins down what the XML code reads, writes and refuses, from single tokens up to files on disk,
 * in packs and in memory. Most tests parse text into a tree and compare the compact picture that
 * Shape draws of it, so one string covers names, attributes, content and nesting at once. Others
 * write a tree and read it back, or damage the input and check both what the tree still holds and
 * what was logged. The file tests write into a scratch folder and must rescan the resources before
 * they open anything by name.
 */
#include "core/xml/xmlnode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/io/scratchfolder.h"
#include "core/xml/getcharfile.h"
#include "core/xml/getcharstring.h"
#include "core/xml/xmltoken.h"
#include "core/xml/zxml.h"

namespace {

// A compact picture of a tree: name[attr=value,...](content){children}.
std::string Shape(TXmlNode* node) {
    // Walks the node's own attribute and child cursors, so a call disturbs an iteration the caller
    // has under way on the same node. Empty parts leave out their brackets: the element <a
    // x=1>hi<b/></a> gives a[x=1](hi){b}.
    std::string out = node->GetName().c_str();
    node->ResetAttributes();
    str name;
    str value;
    std::string attributes;
    while (node->GetNextAttribute(&name, &value)) {
        attributes += (attributes.empty() ? "" : ",") + std::string(name.c_str()) + "=" + value.c_str();
    }
    if (!attributes.empty()) out += "[" + attributes + "]";
    if (!node->GetContent().empty()) out += "(" + std::string(node->GetContent().c_str()) + ")";
    if (node->HasChildren()) {
        out += "{";
        node->ResetChildren();
        TXmlNode* child = nullptr;
        bool first = true;
        while (node->GetNextChild(&name, &child)) {
            out += (first ? "" : " ") + Shape(child);
            first = false;
        }
        out += "}";
    }
    return out;
}

// Drops the parse result, so input that ends too early can be pictured as well. The root has no
// name, which is why the shapes of whole documents start with a brace.
std::string ParsedShape(char const* text) {
    TXmlNode root;
    root.ParseString(text);
    return Shape(&root);
}

TEST(XmlReader, DocumentsReadAsThePartsOfTheTreeSay) {
    // The shapes spell out the reader's rules. Runs of white space shrink to one blank, an equals
    // sign in text becomes a word of its own, and an unknown entity such as &foo; stays as
    // written. Comments and CDATA get no special scan: a comment ends at its first closing
    // bracket, so the rest of "x > y" becomes text of the parent, and CDATA opens an ordinary
    // element that needs an end tag, which is why that case has two.
    struct Case {
        char const* text;
        char const* shape;
    } const cases[] = {
        {"<a>a &amp; b &lt; c</a>", "{a(a & b < c)}"},
        {"<a>x&#65;y &#x42; &foo;</a>", "{a(xAy B &foo;)}"},
        {"<a>\n   one\n\t two   three\n</a>", "{a(one two three)}"},
        {"<a>a=b \"quoted  text\"</a>", "{a(a = b quoted  text)}"},
        {"<a value='1' other=2 q=\"3\"/>", "{a[value='1',other=2,q=3]}"},
        {"<a/><b></b>", "{a b}"},
        {"<a><b></c></a>", "{a{b}}"},
        {"<a><b/></b></a>", "{a{b}}"},  // any end tag closes the open element
        {"<?xml version=\"1.0\"?><doc/>", "{?xml[version=1.0] doc}"},
        {"<a><!-- x > y --></a>", "{a(y -- >){!--}}"},
        {"<a><![CDATA[ text ]]><b/>after</a></a>", "{a{![CDATA[(after){b}}}"},
        {"<a><?php echo ?>after</a>", "{a(after){?php}}"},
        {"<!DOCTYPE html><html/>", "{!DOCTYPE html}"},
        {"<a>&lt;b&gt;</a>", "{a(<b>)}"},
        {"<a>\"\"<b/></a>", "{a{b}}"},
        {"text outside", "(text outside)"},
    };
    for (auto const& c : cases) EXPECT_EQ(c.shape, ParsedShape(c.text)) << c.text;
}

// The element text is read as words; a reader that asks for it before parsing also gets the text
// as written, which Lua scripts need: comparisons, line comments and quoted strings intact.
TEST(XmlReader, TextAsWrittenIsKeptWhenAsked) {
    // Raw text loses the white space at its two ends but has its entities decoded: "x &lt;= 2" is
    // "x <= 2" raw and "x < = 2" as words. Text on both sides of a child is joined without the
    // child's own. The line break after a comment has to survive, or the Lua line comment before
    // it would swallow b().
    struct Case {
        char const* text;
        char const* words;
        char const* raw;
    } const cases[] = {
        {"<s>if a == b and c ~= d then f() end</s>", "if a = = b and c ~ = d then f() end",
         "if a == b and c ~= d then f() end"},
        {"<s>\n  x = 1 -- one\n  y = 'a=b'\n</s>", "x = 1 -- one y = 'a = b'", "x = 1 -- one\n  y = 'a=b'"},
        {"<s>say(\"two  blanks\") if x &lt;= 2 then end</s>", "say(\"two blanks\") if x < = 2 then end",
         "say(\"two  blanks\") if x <= 2 then end"},
        {"<s>t = \"quoted\"</s>", "t = quoted", "t = \"quoted\""},
        {"<s>a() -- note<!-- aside -->\nb()</s>", "a() -- note b()", "a() -- note\nb()"},
        {"<s>one<i>inner</i> two</s>", "one two", "one two"},
        {"<s>  \n </s>", "", ""},
        {"<s/>", "", ""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        TXmlNode kept;
        // Set on the root before parsing, it also holds for the elements below: the raw text is
        // read from the child.
        kept.KeepRawText(true);
        ASSERT_TRUE(kept.ParseString(c.text));
        TXmlNode* s = kept.GetChild("s");
        ASSERT_NE(nullptr, s);
        EXPECT_STREQ(c.words, s->GetContent().c_str());
        EXPECT_STREQ(c.raw, s->GetRawContent().c_str());
        // Not asked for, it is not kept.
        TXmlNode plain;
        ASSERT_TRUE(plain.ParseString(c.text));
        EXPECT_STREQ(c.words, plain.GetChild("s")->GetContent().c_str());
        EXPECT_STREQ("", plain.GetChild("s")->GetRawContent().c_str());
    }
}

TEST(XmlReader, HighBytesAreBytesNotTheEndOfInput) {
    TXmlNode root;
    // As a signed char, 0xff equals -1, the usual end-of-input value. A reader that mixed the two
    // up would stop at the first byte and never reach b.
    ASSERT_TRUE(root.ParseString("<a>\xff\xfe caf\xc3\xa9</a><b/>"));
    EXPECT_STREQ("\xff\xfe caf\xc3\xa9", root.GetChild("a")->GetContent().c_str());
    EXPECT_NE(nullptr, root.GetChild("b"));
    // A byte of another encoding before markup leaves the markup alone.
    TXmlNode latin1;
    // In UTF-8, 0xe9 announces a three-byte character and 0xf0 a four-byte one. A reader that
    // trusted the lead byte would swallow the start of the end tag.
    ASSERT_TRUE(latin1.ParseString("<name>caf\xe9</name><b>\xf0</b>"));
    EXPECT_STREQ("caf\xe9", latin1.GetChild("name")->GetContent().c_str());
    EXPECT_STREQ("\xf0", latin1.GetChild("b")->GetContent().c_str());
}

TEST(XmlReader, LookupAndCursors) {
    TXmlNode root;
    root.ParseString("<?xml version=\"1.0\"?>\n<doc><item id=\"1\"/><item id=\"2\"/><other/></doc>");
    EXPECT_EQ(nullptr, root.GetChild("Doc"));  // case-sensitive
    TXmlNode* doc = root.GetChild("doc");
    ASSERT_NE(nullptr, doc);
    // Two children share this name; the lookup gives the first.
    EXPECT_STREQ("1", doc->GetChild("item")->GetAttribute("id").c_str());
    bool quoted = false;
    // The call comes first and && runs left to right, so the flag is read only after it has been
    // filled in.
    EXPECT_TRUE(doc->GetChild("item")->GetAttribute("id", &quoted) == str("1") && quoted);
    // A missing attribute reads as empty, so this call alone cannot tell it from one set to
    // nothing.
    EXPECT_TRUE(doc->GetChild("other")->GetAttribute("none").empty());

    TXmlNode leaf("leaf");
    // A node built by hand, with neither children nor attributes: both cursors must report the end
    // at once.
    leaf.ResetChildren();
    str name;
    TXmlNode* child = nullptr;
    EXPECT_FALSE(leaf.GetNextChild(&name, &child));
    leaf.ResetAttributes();
    EXPECT_FALSE(leaf.GetNextAttribute(&name, &name));

    TXmlNode* second = nullptr;
    doc->ResetChildren();
    doc->GetNextChild(&name, &child);
    doc->GetNextChild(&name, &second);
    // The child is picked by pointer, not by name, so the first item stays although it has the
    // same name.
    doc->DeleteChild(second);
    EXPECT_EQ("doc{item[id=1] other}", Shape(doc));
    doc->Clear();
    // Clear also takes the node's own name, not just its attributes and children.
    EXPECT_EQ("", Shape(doc));
}

TEST(XmlWriter, WritesTheIndentedForm) {
    TXmlNode a("a");
    a.SetAttribute("x", 1);
    a.SetContent("hi");
    a.CreateChild("b");
    // Attributes stand on lines of their own, one step in. Children are indented as well, but
    // content is not, and an element without content still gets separate start and end tags.
    EXPECT_STREQ("<a\n    x=\"1\">\nhi\n    <b>\n    </b>\n</a>\n", a.AsString().c_str());

    TXmlNode bytes("t");
    bytes.SetContent("\xc3\xa9<&>\"'\n");
    // High bytes are escaped one by one: 0xc3 and 0xa9 become 195 and 169, although together they
    // form one character. The reader turns such references back into bytes, so the pair survives.
    // The line break in the content is escaped too, which keeps it apart from those the writer
    // adds.
    EXPECT_STREQ("<t>\n&#195;&#169;&lt;&amp;&gt;&quot;&apos;&#10;\n</t>\n", bytes.AsString().c_str());
    EXPECT_STREQ("", xmlSafeString(nullptr).c_str());
}

TEST(XmlWriter, WrittenTreesReadBackTheSame) {
    // Between them the sources have quotes in text, entities, bare and single-quoted attributes,
    // text split by a child, declarations and the bytes 0x01, 0x7f and 0xff.
    char const* sources[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<save slot=\"1\"><chapter name=\"caf\xc3\xa9 &amp; "
        "bar\">"
        "text with  \"quotes\" &lt;tags&gt;<found item=\"key\"/><found item=\"lamp\"/></chapter></save>",
        "<a plain=unquoted single='x'>one<b>two</b>three</a><c/>",
        "<!DOCTYPE root><root><!-- note --><x>\x01\x7f\xff</x></root>",
    };
    for (char const* source : sources) {
        TXmlNode first;
        ASSERT_TRUE(first.ParseString(source)) << source;
        // The text and the position are shared by the calls, so each child is appended where the
        // one before it ended. The nameless root is not written itself.
        str written;
        unsigned int pos = 0;
        first.ResetChildren();
        str name;
        TXmlNode* child = nullptr;
        while (first.GetNextChild(&name, &child)) child->AsString(&written, &pos, 0);
        TXmlNode second;
        ASSERT_TRUE(second.ParseString(written.c_str())) << written.c_str();
        // Shapes are compared instead of texts, because the written layout differs from the
        // source.
        EXPECT_EQ(Shape(&first), Shape(&second)) << written.c_str();
    }
}

TEST(XmlWriter, DeclarationsAreWrittenWithoutEndTag) {
    TXmlNode root;
    root.ParseString("<?xml version=\"1.0\"?><doc/>");
    str text;
    unsigned int pos = 0;
    // The question mark is part of the element's name, for the lookup as well as for the writer.
    root.GetChild("?xml")->AsString(&text, &pos, 0);
    EXPECT_STREQ("<?xml\n    version=\"1.0\"?>\n", text.c_str());
}

TEST(XmlTokens, EntitiesAtTheStartAreMarked) {
    // The flag is true only when the first character itself came from an entity; with it a caller
    // can tell a written &lt; from real markup. Decoding is done once: "&#38;&#59;" gives "&;",
    // which is not looked at again. References that are empty or lack their semicolon stay as they
    // are.
    struct Case {
        char const* in;
        char const* out;
        bool entityFirst;
    } const cases[] =
        {
            {"&lt;tag", "<tag", true}, {"a&lt;", "a<", false},  {"&#38;&#59;", "&;", true},
            {"&#;", "&#;", false},     {"&#12", "&#12", false}, {"&amp", "&amp", false},
            {"&#321;", "A", true},  // the low eight bits of 321 are 65
        };
    for (auto const& c : cases) {
        str text(c.in);
        // Goes in as the length before decoding and comes back as the length after: "&lt;tag" goes
        // from 7 to 4.
        int length = static_cast<int>(text.length());
        // Starts as the opposite of the expected answer, so a call that leaves the flag alone
        // fails.
        bool entityFirst = !c.entityFirst;
        removeXMLEscapeChars(text, &length, &entityFirst);
        EXPECT_STREQ(c.out, text.c_str()) << c.in;
        EXPECT_EQ(static_cast<int>(std::string(c.out).size()), length) << c.in;
        EXPECT_EQ(c.entityFirst, entityFirst) << c.in;
    }
    char const tokens[] = "  name/> \"\" x=\"a b\"";
    TGetCharString source(tokens, sizeof tokens - 1);
    std::vector<std::string> seen;
    // Seven tokens are expected and the eighth call meets the end. The bound also keeps a reader
    // that never ends from hanging the test.
    for (int i = 0; i < 8; ++i) {
        bool quoted = false;
        bool entityFirst = false;
        int length = 0;
        str token = qzGetToken(&source, &quoted, &entityFirst, &length);
        // An empty token that was quoted is a real "" in the input; only an unquoted one means the
        // end.
        if (token.empty() && !quoted) break;
        // The added apostrophe marks a quoted token, so "" shows up as a lone apostrophe.
        seen.push_back(std::string(token.c_str()) + (quoted ? "'" : ""));
    }
    EXPECT_EQ((std::vector<std::string>{"name", "/", ">", "'", "x", "=", "a b'"}), seen);
}

// A room-like file cut at several points: every element read before the cut stays, the one the cut
// interrupts keeps what it had, and one log line names the line where the input ended.
TEST(XmlReader, CutInputKeepsWhatWasReadBeforeTheCut) {
    std::string const room =
        "<scene name=\"hall\">\n"
        "  <object id=\"1\">lamp</object>\n"
        "  <object id=\"2\">key</object>\n"
        "  <zone x=\"5\"/>\n"
        "</scene>\n";
    struct Case {
        char const* cutAfter;  // the input ends right after this text
        char const* shape;
        char const* log;
    } const cases[] = {
        {"<object id=\"2\">ke", "{kept scene[name=hall]{object[id=1](lamp) object[id=2](ke)}}",
         "line 3: the input ends inside the element \"object\""},
        {"<object id=\"2\">key</object>\n", "{kept scene[name=hall]{object[id=1](lamp) object[id=2](key)}}",
         "line 3: the input ends inside the element \"scene\""},
        {"<zone x=", "{kept scene[name=hall]{object[id=1](lamp) object[id=2](key) zone}}",
         "line 4: the input ends inside a tag"},
        {"<zone x=\"5\"", "{kept scene[name=hall]{object[id=1](lamp) object[id=2](key) zone[x=5]}}",
         "line 4: the input ends inside a tag"},
        {"<scene name=\"hall\">\n  <obj", "{kept scene[name=hall]{obj}}",
         "line 2: the input ends inside a tag"},
        {"<sce", "{kept sce}", "line 1: the input ends inside a tag"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.cutAfter);
        size_t const at = room.find(c.cutAfter);
        ASSERT_NE(std::string::npos, at);
        std::string const cut = room.substr(0, at + std::strlen(c.cutAfter));
        TLogCapture log;
        TXmlNode root;
        // Parsing adds to what the node already holds, so this child must still be there, and
        // first.
        root.CreateChild("kept");
        EXPECT_FALSE(root.ParseString(cut.data(), cut.size()));
        EXPECT_EQ(c.shape, Shape(&root));
        // Input from memory is logged as "XML (text)"; a file is logged under its own name.
        EXPECT_TRUE(log.Contains(std::string("XML (text), ") + c.log));
    }
    // Mismatched end tags: the one that closes the inner element leaves the outer one open.
    TLogCapture log;
    TXmlNode root;
    EXPECT_FALSE(root.ParseString("<a><b></a>"));
    EXPECT_EQ("{a{b}}", Shape(&root));
    EXPECT_TRUE(log.Contains("the input ends inside the element \"a\""));
    // The whole file reads whole.
    TXmlNode whole;
    EXPECT_TRUE(whole.ParseString(room.c_str()));
}

TEST(XmlReader, DeepNestingStopsAtAFixedDepth) {
    std::string deep;
    // The tags are never closed, so a reader without a depth limit would go 100000 levels down.
    // Unlike cut input, this leaves nothing in the tree.
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    TLogCapture log;
    TXmlNode root;
    EXPECT_FALSE(root.ParseString(deep.c_str()));
    EXPECT_FALSE(root.HasChildren());
    EXPECT_TRUE(log.Contains("nested too deeply"));

    std::string fine;
    // Each pass wraps the text once more, which gives properly closed nesting just below the
    // limit. The root that refused the deep text is used again and must accept it.
    for (int i = 0; i < TXmlNode::kMaxDepth - 1; ++i) fine = "<a>" + fine + "</a>";
    EXPECT_TRUE(root.ParseString(fine.c_str()));
}

TEST(XmlContainer, RoundTripsAndRefusesBrokenContainers) {
    std::string text = "<settings><volume>7</volume></settings>";
    std::string container;
    ASSERT_TRUE(TZxml::Wrap(text.data(), text.size(), &container));
    ASSERT_EQ("ZXML", container.substr(0, 4));
    TXmlNode root;
    ASSERT_TRUE(root.ParseString(container.data(), container.size()));
    EXPECT_EQ("{settings{volume(7)}}", Shape(&root));
    TXmlNode trusted;
    // No size is passed here, so the caller answers for the bytes being a whole container.
    ASSERT_TRUE(trusted.DecompressAndParse(container.data()));
    EXPECT_EQ("{settings{volume(7)}}", Shape(&trusted));

    // Overwrites one four-byte header field. The mark is at 0, the size of the packed data at 4,
    // the size of the text at 8, and the packed data starts at 12.
    auto patched = [&](size_t at, uint32_t value) {
        std::string copy = container;
        copy.replace(at, 4, U32(value));
        return copy;
    };
    // Ten bytes are less than the header. The text size has to match exactly: the text has 39
    // bytes, and both 40 and 38 are refused. A huge size is turned down by the limit before any
    // inflating is reported.
    struct Case {
        std::string bytes;
        char const* log;
    } const cases[] = {
        {container.substr(0, 10), "cut short"},
        {container.substr(0, container.size() - 3), "claimed"},
        {patched(4, 0xFFFFFFFFu), "claimed"},
        {patched(8, 0x7FFFFFFFu), "exceeds the limit"},
        {patched(8, static_cast<uint32_t>(text.size() + 1)), "does not inflate"},
        {patched(8, static_cast<uint32_t>(text.size() - 1)), "does not inflate"},
        {container.substr(0, 12) + std::string(container.size() - 12, '\x55'), "does not inflate"},
    };
    for (auto const& c : cases) {
        TLogCapture log;
        TXmlNode node;
        EXPECT_FALSE(node.ParseString(c.bytes.data(), c.bytes.size())) << c.log;
        // A broken container leaves no partial tree, unlike plain text that is cut.
        EXPECT_FALSE(node.HasChildren());
        EXPECT_TRUE(log.Contains(c.log)) << c.log;
    }
}

TEST(XmlFiles, PlainAndContainerFilesParseThroughTheFileLayer) {
    TScratchFolder scratch;
    std::string text = "<?xml version=\"1.0\"?>\n<anim frames=\"3\"><frame>1</frame></anim>";
    std::string container;
    ASSERT_TRUE(TZxml::Wrap(text.data(), text.size(), &container));
    scratch.Write("assets/plain.xml", text);
    scratch.Write("assets/packed.xml", container);
    scratch.Write("assets/cut.xml", "<anim><frame");
    TFile::ScanForResources();

    TXmlNode plain;
    EXPECT_TRUE(plain.ParseFile("plain.xml"));
    TXmlNode packed;
    // File names are found whatever their case, while element names are case-sensitive.
    EXPECT_TRUE(packed.ParseFile("PACKED.xml"));
    EXPECT_EQ(Shape(&plain), Shape(&packed));
    EXPECT_EQ("{?xml[version=1.0] anim[frames=3]{frame(1)}}", Shape(&plain));

    TXmlNode missing("unchanged");
    missing.SetContent("c");
    EXPECT_FALSE(missing.ParseFile("none.xml"));
    // A file that cannot be found leaves the node's name and content as they were.
    EXPECT_EQ("unchanged(c)", Shape(&missing));

    TLogCapture log;
    TXmlNode cut;
    EXPECT_FALSE(cut.ParseFile("cut.xml"));
    // The call fails, yet the elements read before the cut are in the tree.
    EXPECT_EQ("{anim{frame}}", Shape(&cut));
    EXPECT_TRUE(log.Contains("cut.xml, line 1: the input ends inside a tag"));
}

TEST(XmlFiles, PackEntriesAndMemoryFilesParseLikeDiskFiles) {
    TScratchFolder scratch;
    std::string text = "<anim frames=\"3\">\r\n<frame>1</frame>\r\n<frame>caf\xc3\xa9</frame></anim>";
    // The entry's data starts at 25: mark 4, count 4, name length 1, name 8, offset 4 and size 4.
    // A name of another length needs another offset.
    std::string pack =
        "QZPK" + U32(1) + std::string(1, 8) + "pack.xml" + U32(25) + U32(static_cast<uint32_t>(text.size()));
    pack += text;
    scratch.Write("assets/data.qzp", pack);
    scratch.Write("assets/disk.xml", text);
    TFile::AddMemoryFile("memory.xml", const_cast<char*>(text.data()),
                         static_cast<unsigned int>(text.size()));
    TFile::ScanForResources();

    TXmlNode disk;
    ASSERT_TRUE(disk.ParseFile("disk.xml"));
    for (char const* name : {"pack.xml", "memory.xml"}) {
        TXmlNode other;
        EXPECT_TRUE(other.ParseFile(name)) << name;
        EXPECT_EQ(Shape(&disk), Shape(&other)) << name;
    }
    EXPECT_EQ("{anim[frames=3]{frame(1) frame(caf\xc3\xa9)}}", Shape(&disk));
}

// A file is read in blocks: tokens, multi-byte characters and the two steps back of "name/>"
// that straddle a block's end read as they do from text, wherever the end falls.
TEST(XmlFiles, ABlockEndInsideATokenReadsAsText) {
    TScratchFolder scratch;
    std::string const tail =
        "<d a=x/><e b=\"caf\xc3\xa9\">\xe2\x82\xac &amp; t</e><f\xc3\xa9 c=\"1\"/><g h=y>z</g></r>";
    for (unsigned long shift = 0; shift < 40; ++shift) {
        std::string text = "<r>";
        // The blanks bring the tail to exactly shift bytes before the end of the first block: 3 +
        // (size - 3 - shift) = size - shift. At 0 the tail opens the second block; at 39 its first
        // 39 bytes are still in the first one.
        text += std::string(TGetCharFile::kBufferSize - text.size() - shift, ' ') + tail;
        std::string const name = "block" + std::to_string(shift) + ".xml";
        scratch.Write("assets/" + name, text);
        TFile::ScanForResources();
        TXmlNode file;
        ASSERT_TRUE(file.ParseFile(name.c_str())) << shift;
        EXPECT_EQ(ParsedShape(text.c_str()), Shape(&file)) << shift;
    }
    // The loop only shows that file and text read alike; this fixes what they read, so an error
    // common to both is noticed.
    EXPECT_EQ("{r{d[a=x] e[b=caf\xc3\xa9](\xe2\x82\xac & t) f\xc3\xa9[c=1] g[h=y](z)}}",
              ParsedShape(("<r>" + tail).c_str()));
}

}  // namespace
