#pragma once

// A fixed set of key names and what each stands for. Every property edit asks such a
// table about its key: entries are chained by length, so nearly every key is ruled
// out without hashing or reading it.

#include <QLatin1StringView>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

template <typename Value, std::size_t N> class QVEKeyTable {
public:
    struct Entry {
        QLatin1StringView name;
        Value value;
    };

    // Deduced, so that a list shorter than the table cannot leave entries empty.
    template <std::size_t M> constexpr explicit QVEKeyTable(const Entry (&entries)[M]) {
        static_assert(M == N, "one entry for each slot");
        first_.fill(-1);
        for (std::size_t i = 0; i < N; ++i) {
            entries_[i] = entries[i];
            auto& head = first_[bucket(entries[i].name.size())];
            next_[i] = head;
            head = int(i);
        }
    }

    std::optional<Value> find(QStringView key) const {
        if (key.isEmpty()) return std::nullopt;
        for (int i = first_[bucket(key.size())]; i >= 0; i = next_[std::size_t(i)]) {
            const Entry& entry = entries_[std::size_t(i)];
            if (entry.name.size() == key.size() && entry.name.front() == key.front() && entry.name == key)
                return entry.value;
        }
        return std::nullopt;
    }

private:
    static constexpr std::size_t kBuckets = 32;
    static constexpr std::size_t bucket(qsizetype length) { return std::size_t(length) % kBuckets; }

    std::array<Entry, N> entries_{};
    std::array<int, N> next_{};
    std::array<int, kBuckets> first_{};
};
