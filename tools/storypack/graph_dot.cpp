/*
 * Turns a DotGraph into DOT text in one pass over its lists. Top-level nodes come first, then each
 * cluster with its own nodes, then the edges. Names and labels go through dotQuote, so callers
 * hand over plain text.
 */
#include "tools/storypack/graph_dot.h"

#include <sstream>

namespace storypack {

namespace {

// The shape is written without quotes, so it has to be a bare DOT word such as box. Style and fill
// colour are quoted, as a list like "filled,rounded" needs, and left out when empty.
void writeNode(std::ostringstream& out, const DotNode& node, const char* indent) {
    out << indent << dotQuote(node.m_Id) << " [label=" << dotQuote(node.m_Label)
        << ", shape=" << node.m_Shape;
    if (!node.m_Style.empty())
        out << ", style=" << dotQuote(node.m_Style);
    if (!node.m_FillColor.empty())
        out << ", fillcolor=" << dotQuote(node.m_FillColor);
    out << "];\n";
}

}  // namespace

// The pointer refers into m_Nodes, so adding a node may leave it dangling.
const DotNode* DotGraph::findNode(const std::string& id) const {
    for (const DotNode& node : m_Nodes) {
        if (node.m_Id == id)
            return &node;
    }
    return nullptr;
}

std::string dotQuote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Only the backslash is added here; the character itself follows at the end of the loop. A
        // backslash typed in a label is doubled and so shows as itself.
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        // Dropped so that a "\r\n" pair yields a single line break.
        if (c == '\r')
            continue;
        out += c;
    }
    return out + "\"";
}

std::string writeDot(const DotGraph& graph) {
    std::ostringstream out;
    out << "digraph " << dotQuote(graph.m_Name) << " {\n";
    out << "  graph [rankdir=TB, fontname=\"NanumGothic\", labelloc=t, label=" << dotQuote(graph.m_Title)
        << "];\n";
    out << "  node [fontname=\"NanumGothic\", fontsize=11];\n";
    out << "  edge [fontname=\"NanumGothic\", fontsize=10];\n";
    for (const DotNode& node : graph.m_Nodes) {
        if (node.m_Cluster.empty())
            writeNode(out, node, "  ");
    }
    for (const auto& [id, label] : graph.m_Clusters) {
        // Graphviz draws a box only around subgraphs whose name starts with "cluster". A node's
        // m_Cluster must match an id in this list, or the node is not written.
        out << "  subgraph " << dotQuote("cluster_" + id) << " {\n    label=" << dotQuote(label)
            << ";\n    style=rounded;\n";
        for (const DotNode& node : graph.m_Nodes) {
            if (node.m_Cluster == id)
                writeNode(out, node, "    ");
        }
        out << "  }\n";
    }
    for (const DotEdge& edge : graph.m_Edges) {
        out << "  " << dotQuote(edge.m_From) << " -> " << dotQuote(edge.m_To);
        // Gathered first so that an edge with neither label nor style gets no brackets.
        std::string attributes;
        if (!edge.m_Label.empty())
            attributes += "label=" + dotQuote(edge.m_Label);
        if (!edge.m_Style.empty())
            attributes += std::string(attributes.empty() ? "" : ", ") + "style=" + dotQuote(edge.m_Style);
        if (!attributes.empty())
            out << " [" << attributes << "]";
        out << ";\n";
    }
    out << "}\n";
    return out.str();
}

}  // namespace storypack
