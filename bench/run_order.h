// The order in which the ways a benchmark compares run within one round.
// What ran just before a way is part of the state it starts from (caches,
// the allocator, the processor's predictors, a writer still busy), so no way
// may always follow the same other one. The rounds go through the rows of a
// balanced Latin square: over every `RunOrderPeriod(count)` rounds each way
// runs once in each place, and right after each other way equally often.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// How many rounds it takes to balance count ways: count when it is even,
// twice that when it is odd (the rows and the same rows reversed).
inline std::size_t RunOrderPeriod(std::size_t count) { return count % 2 == 0 ? count : 2 * count; }

// The ways of round `round` in the order they run: indices 0 to count - 1.
inline std::vector<std::size_t> RunOrder(std::size_t count, std::size_t round)
{
    // The first row, 0, 1, n-1, 2, n-2, ..., has each difference between
    // neighbours once; the other rows are it shifted.
    std::vector<std::size_t> order(count);
    if (count == 0)
        return order;
    std::size_t low = 1, high = count - 1;
    for (std::size_t place = 1; place < count; ++place)
        order[place] = place % 2 == 1 ? low++ : high--;
    const std::size_t row = round % RunOrderPeriod(count);
    for (std::size_t& way : order)
        way = (way + row) % count;
    if (row >= count)
        std::reverse(order.begin(), order.end());
    return order;
}
