// amigaguide.h: the help viewer: a hypertext file of nodes, shown a node at a time with
// links that move to other nodes.
// Linux: the viewer is a window of our own on the given screen; it reads the file's nodes
// ("@node name "title"" .. "@endnode"), its links (@{"label" link node}) and drops the other
// commands. A file that is valid UTF-8 is converted to the code page; any other is taken
// as code-page bytes. Node names compare ignoring case.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Screen;
struct Window;

// One run of a line: plain text, or a link's label with the node it leads to.
struct GuideSegment {
    std::string text;
    std::string link;       // empty: plain text
};
struct GuideNode {
    std::string name, title;
    std::vector<std::vector<GuideSegment>> lines;
};
struct GuideDatabase {
    std::string name;
    std::vector<GuideNode> nodes;
};

// Reads the file's text; false, with the reason, when it is no hypertext file or holds no node.
bool ParseGuide(const std::string &text, GuideDatabase *db, std::string *error);
// The node of that name, or null.
const GuideNode *FindGuideNode(const GuideDatabase &db, const char *name);

struct NewAmigaGuide {
    const char *nag_Name;       // the file (a program path: "PROGDIR:" is the program drawer)
    const char *nag_Node;       // null: "Main"
    Screen *nag_Screen;         // null: the default public screen
    const char *nag_BaseName;   // the viewer's title before the node's
    uint32_t nag_Flags;         // HTF_CACHE_NODE: accepted, the file is read whole anyway
};
enum : uint32_t { HTF_CACHE_NODE = 2 };
// Why the viewer could not show the node.
enum : int32_t { AG_OK = 0, AG_NOFILE = 1, AG_NONODE = 2, AG_NOWINDOW = 3 };

// Shows the file at the node and returns when the person leaves the viewer.
int32_t OpenAmigaGuide(const NewAmigaGuide *nag);

// How the viewer waits for its window's next message (null: on the port alone).
void SetAmigaGuideWaitHook(void (*wait)(Window *window));
// Test switch: while on, the file is read and the node found but no window is shown.
void SetAmigaGuideScripted(bool on);
// The node the viewer last showed (or found, while scripted); "" before any.
const std::string &LastAmigaGuideNode();
