#include "blockalloc_session.hpp"

#include <cstdint>
#include <optional>

#include "allocation_problem.hpp"
#include "blockmap.hpp"
#include "console.hpp"
#include "dialogue.hpp"
#include "json.hpp"
#include "memory_streams.hpp"
#include "names.hpp"
#include "word_cutter.hpp"

namespace explorer {
namespace {

// A session's storage as the explorer takes it: its size, and each add and free that changed it.
class SessionRecord final : public blockalloc::StorageWatcher {
public:
    // A storage larger than the explorer draws is not made: the answer says why.
    bool created(int blocks) override {
        blocks_ = blocks;
        return static_cast<std::int64_t>(blocks) <= static_cast<std::int64_t>(maxBlocks);
    }
    void placed(char name, int blocks) override {
        // Blocks placed under the hole marker stay free: nothing changed.
        if (name == blockalloc::holeMarker) return;
        take(name, "+" + std::to_string(blocks));
    }
    void freed(char name) override { take(name, "-"); }

    // The answer for the page.
    [[nodiscard]] std::string answer() const {
        if (unshown)
            return errorJson(std::string("This session named a file ") + *unshown +
                             ", which the explorer cannot show as a name of its own.");
        if (blocks_ > 0 && static_cast<std::uint64_t>(blocks_) > maxBlocks)
            return errorJson("This session's storage has " + std::to_string(blocks_) +
                             " blocks; the explorer draws up to " + std::to_string(maxBlocks) +
                             ".");
        if (count_ > maxOperations) return tooManyOperations();
        Json json;
        json.raw("{").field("blocks").number(blocks_ > 0 ? blocks_ : 0);
        json.field("operations").string(blocks_ > 0 ? operations_ : "").raw("}");
        return json.take();
    }

private:
    void take(char name, const std::string& what) {
        // A name of blockalloc's, one byte, is one of the explorer's by the model's one rule.
        const bool shown = blockmodel::isName(std::string_view(&name, 1));
        if (!shown && !unshown) unshown = describe(name);
        ++count_;
        if (count_ > maxOperations) return;
        if (!operations_.empty()) operations_.push_back(',');
        operations_.push_back(name);
        operations_ += what;
    }

    static std::string describe(char name) {
        if (name > ' ' && name <= '~') return std::string("\"") + name + "\"";
        static constexpr char hex[] = "0123456789ABCDEF";
        const auto byte = static_cast<unsigned char>(name);
        return std::string("with the byte 0x") + hex[byte >> 4U] + hex[byte & 0xFU];
    }

    int blocks_ = 0;
    std::string operations_;
    std::size_t count_ = 0;
    std::optional<std::string> unshown;
};

}  // namespace

std::string blockallocOperations(std::string_view input) {
    console::StringInput in(input);
    console::DiscardingOutput out;
    console::Console console(in, out, console::Destination::pipe);
    SessionRecord record;
    blockalloc::runBlockalloc(console, SIZE_MAX, record);
    return record.answer();
}

}  // namespace explorer
