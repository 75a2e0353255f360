// A small two-dimensional table with the game's 1-based indexes kept as they
// are (row 0 and column 0 exist and are simply unused where the game counts
// from 1).
#pragma once

#include <cassert>
#include <vector>

namespace rummy {

template <class T>
class Grid {
  public:
    Grid() = default;
    Grid(int rows, int cols) { resize(rows, cols); }

    // rows and cols are the highest indexes; the old contents are discarded.
    void resize(int rows, int cols) {
        rows_ = rows + 1;
        cols_ = cols + 1;
        data_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(cols_), T{});
    }
    void fill(const T& v) { data_.assign(data_.size(), v); }

    T& operator()(int r, int c) {
        assert(r >= 0 && r < rows_ && c >= 0 && c < cols_);
        return data_[static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c)];
    }
    const T& operator()(int r, int c) const {
        assert(r >= 0 && r < rows_ && c >= 0 && c < cols_);
        return data_[static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c)];
    }

    int maxRow() const { return rows_ - 1; }
    int maxCol() const { return cols_ - 1; }
    // Row r as a contiguous run of maxCol() + 1 entries.
    T* row(int r) { return data_.data() + static_cast<size_t>(r) * static_cast<size_t>(cols_); }
    const T* row(int r) const {
        return data_.data() + static_cast<size_t>(r) * static_cast<size_t>(cols_);
    }
    const std::vector<T>& raw() const { return data_; }
    std::vector<T>& raw() { return data_; }

    bool operator==(const Grid&) const = default;

  private:
    int rows_ = 0;
    int cols_ = 0;
    std::vector<T> data_;
};

}  // namespace rummy
