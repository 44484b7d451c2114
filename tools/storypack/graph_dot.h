#pragma once
// A small Graphviz graph: nodes, edges and named clusters, written as DOT text. Labels are plain text (the
// writer escapes them); line breaks in a label are "\n".
#include <string>
#include <vector>

namespace storypack {

struct DotNode {
    std::string m_Id;
    std::string m_Label;
    std::string m_Shape = "box";
    std::string m_Style;  // "filled,rounded", "dashed", ...
    std::string m_FillColor;
    std::string m_Cluster;  // empty: top level
};

struct DotEdge {
    std::string m_From;
    std::string m_To;
    std::string m_Label;
    std::string m_Style;  // "", "dashed", "dotted"
};

struct DotGraph {
    std::string m_Name;
    std::string m_Title;
    std::vector<DotNode> m_Nodes;
    std::vector<DotEdge> m_Edges;
    std::vector<std::pair<std::string, std::string>> m_Clusters;  // id -> label, in drawing order

    const DotNode* findNode(const std::string& id) const;
};

// Quoted DOT string: backslashes and quotes escaped, line breaks as "\n".
std::string dotQuote(const std::string& text);
std::string writeDot(const DotGraph& graph);

}  // namespace storypack
