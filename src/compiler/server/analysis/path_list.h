// compiler::PathList: a sorted list of paths held in one text, for the lists that name every file
// of a project (a project may have 100,000): a path costs its bytes and one offset, where a set of
// strings costs a node and a block of its own for each.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace compiler {

class PathList {
public:
    // The paths in their order, each a view of the list's text: valid while the list is not
    // changed.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string_view*;
        using reference = std::string_view;

        const_iterator() = default;
        std::string_view operator*() const { return m_list->at(m_index); }
        const_iterator& operator++() {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++m_index;
            return was;
        }
        bool operator==(const const_iterator& other) const { return m_index == other.m_index; }
        bool operator!=(const const_iterator& other) const { return m_index != other.m_index; }

    private:
        friend class PathList;
        const_iterator(const PathList* list, size_t index) : m_list(list), m_index(index) {}
        const PathList* m_list = nullptr;
        size_t m_index = 0;
    };

    PathList() = default;
    // The paths of `paths`, sorted, each once.
    PathList(std::initializer_list<std::string_view> paths) { assign(paths.begin(), paths.end()); }
    template <class Range>
    static PathList of(const Range& paths) {
        PathList list;
        list.assign(std::begin(paths), std::end(paths));
        return list;
    }

    // Room for `count` paths of `bytes` bytes in all, so that a list filled to size holds no
    // spare capacity.
    void reserve(size_t count, size_t bytes) {
        m_starts.reserve(count);
        m_text.reserve(bytes + count);
    }
    // Appends a path that sorts after every path held (a walk over a sorted map adds them in
    // order); one that does not is put in its place.
    void pushBack(std::string_view path) {
        if (!m_starts.empty() && !(back() < path)) {
            if (back() == path) return;
            std::vector<std::string> all(begin(), end());
            all.emplace_back(path);
            assign(all.begin(), all.end());
            return;
        }
        m_starts.push_back(m_text.size());
        m_text.append(path).push_back('\0');
    }
    bool contains(std::string_view path) const {
        size_t low = 0, high = m_starts.size();
        while (low < high) {
            const size_t middle = low + (high - low) / 2;
            const int order = at(middle).compare(path);
            if (order == 0) return true;
            if (order < 0) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return false;
    }
    size_t count(std::string_view path) const { return contains(path) ? 1 : 0; }

    size_t size() const { return m_starts.size(); }
    bool empty() const { return m_starts.empty(); }
    void clear() {
        m_starts.clear();
        m_text.clear();
    }
    void swap(PathList& other) noexcept {
        m_starts.swap(other.m_starts);
        m_text.swap(other.m_text);
    }
    bool operator==(const PathList& other) const { return m_starts == other.m_starts && m_text == other.m_text; }
    bool operator!=(const PathList& other) const { return !(*this == other); }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_starts.size()); }
    std::string_view at(size_t index) const {
        const size_t start = m_starts[index];
        const size_t next = index + 1 < m_starts.size() ? m_starts[index + 1] : m_text.size();
        return std::string_view(m_text).substr(start, next - start - 1);
    }

private:
    std::string_view back() const { return at(m_starts.size() - 1); }
    template <class Iterator>
    void assign(Iterator first, Iterator last) {
        std::vector<std::string> sorted;
        for (; first != last; ++first) sorted.emplace_back(std::string_view(*first));
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        clear();
        size_t bytes = 0;
        for (const std::string& path : sorted) bytes += path.size();
        reserve(sorted.size(), bytes);
        for (const std::string& path : sorted) {
            m_starts.push_back(m_text.size());
            m_text.append(path).push_back('\0');
        }
    }

    // Where each path begins in the text; each is followed by a zero byte.
    std::vector<size_t> m_starts;
    std::string m_text;
};

}  // namespace compiler
