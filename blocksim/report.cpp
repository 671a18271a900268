/*
 * Writes blocksim's traces and totals, either as aligned text for a person or as CSV. A Replay
 * owns a Storage for one policy and applies the workload's steps to it in order. Each trace
 * therefore replays the workload from empty storage: twice for text, once in widthsOf to size the
 * columns and again to write the rows, and once per policy for CSV. A quiz writes only the step
 * and operation columns, and no widths come from answers. Totals come from Outcomes worked out
 * elsewhere and passed in. Each map is written a piece at a time, after the other cells of its
 * row.
 */
#include "report.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "storage_words.hpp"
#include "table.hpp"

namespace blocksim {
namespace {

using basics::decimal;
using blockmodel::Block;
using blockmodel::Policy;
using blockmodel::Storage;
using cli::Align;
using console::Console;

std::string operationText(const Step& step, const blockmodel::FileNames& names) {
    const std::string name(names.name(step.file));
    // A size of 0 marks a free, as in "A-"; any other size is an add, as in "A+2".
    return step.size == 0 ? name + "-" : name + "+" + decimal(step.size);
}

// One step of a policy's replay, with the words and figures a trace row shows.
struct Replayed {
    std::string_view word;  // "placed", "refused", "freed" or "absent"
    std::string result;     // the word, or for a refusal its reason
    std::string blocks;     // as ranges
    blockmodel::Figures figures;
};

// Steps must be given from the first, in order, because each acts on the storage left by the ones
// before it; a fresh Replay starts from empty storage.
class Replay {
public:
    Replay(Policy policy, Block blocks) : storage_(blocks, policy) {}

    Replayed next(const Step& step) {
        // Size 0 frees the file; any other size adds it with that many blocks.
        const blockmodel::Step done =
            step.size == 0 ? storage_.free(step.file) : storage_.add(step.file, step.size);
        const std::string_view word = blockmodel::wordOf(done.result);
        Replayed replayed{word, std::string(word), blockmodel::rangesText(done.blocks),
                          storage_.figures()};
        // For a refusal the result cell holds the reason, worked out from the figures after the
        // step (unchanged, since nothing was placed), for example "needs 2147483647 blocks, 0
        // free".
        if (done.result == blockmodel::Result::refused)
            replayed.result =
                blockmodel::reasonOfRefusal(storage_.policy(), step.size, replayed.figures);
        return replayed;
    }
    [[nodiscard]] const Storage& storage() const { return storage_; }

private:
    Storage storage_;
};

// Row cells follow this order, so the five figures take columns 4 to 8 and the map is last.
constexpr std::string_view titles[] = {"step",  "operation", "result",        "blocks", "free",
                                       "holes", "largest",   "fragmentation", "runs",   "map"};

// The storage's map as the last cell of a row, a piece at a time, and the line end; as a CSV
// field (`csv`) quoted if a name in it holds a quote, its quotes doubled.
void writeMap(Console& console, const Storage& storage, const blockmodel::FileNames& names,
              bool csv) {
    // Quoting is needed only in CSV, and only when the name of a file that holds blocks in the map
    // contains a quote.
    bool quoted = false;
    for (const blockmodel::FileRun& run : storage.fileRuns())
        quoted = quoted || (csv && names.name(run.file).find('"') != std::string_view::npos);
    if (quoted) console.write("\"");
    storage.writeMap(names, [&](std::string_view piece) {
        if (!quoted) {
            console.write(piece);
            return;
        }
        std::string doubled;
        // Each quote in a piece becomes two.
        for (const char c : piece) doubled += c == '"' ? std::string("\"\"") : std::string(1, c);
        console.write(doubled);
    });
    console.write(quoted ? "\"\n" : "\n");
}

// The figures of a step as its row shows them: free, holes, largest, fragmentation, runs.
std::vector<std::string> figureCells(const blockmodel::Figures& f) {
    // The fragmentation is text: "0.00%", "33.33%", or "-" when nothing is free.
    return {decimal(f.free), decimal(f.holes), decimal(f.largest), blockmodel::fragmentation(f),
            decimal(f.runs)};
}

// The widths of the columns of a policy's trace, each as wide as its title or its widest entry;
// those of the answers (result, blocks, the figures) only where they are shown, so that a quiz
// tells nothing by its spacing.
std::vector<std::size_t> widthsOf(const Options& options, const Workload& workload, Policy policy,
                                  bool answers) {
    std::vector<std::size_t> widths;
    for (const std::string_view title : titles) widths.push_back(title.size());
    // The step column widens only for counts whose digits outgrow "step"; 25 steps need 2 digits,
    // so "step" stays the width.
    widths[0] = std::max(widths[0], decimal(workload.steps.size()).size());
    for (const Step& step : workload.steps)
        widths[1] = std::max(widths[1], basics::columnsOf(operationText(step, workload.names)));
    // For a quiz, result, blocks and the figures keep the widths of their titles.
    if (!answers) return widths;
    // A pass of its own over the workload, thrown away once the widths are known.
    Replay replay(policy, options.blocks);
    for (const Step& step : workload.steps) {
        const Replayed replayed = replay.next(step);
        widths[2] = std::max(widths[2], replayed.result.size());
        widths[3] = std::max(widths[3], replayed.blocks.size());
        const std::vector<std::string> figures = figureCells(replayed.figures);
        for (std::size_t c = 0; c < figures.size(); ++c)
            widths[4 + c] = std::max(widths[4 + c], figures[c].size());
    }
    return widths;
}

void traceForPerson(Console& console, const Options& options, const Workload& workload,
                    Policy policy, bool quiz) {
    const std::size_t count = workload.steps.size();
    console.write(std::string(blockmodel::titleOf(policy)) + ", " +
                  basics::counted(options.blocks, "block") + ", " +
                  basics::counted(count, "operation") + "\n");
    const std::vector<std::size_t> widths = widthsOf(options, workload, policy, !quiz);
    const auto alignOf = [](std::size_t column) {
        // Operation, result and blocks are aligned left; step and the figures are aligned right.
        return column >= 1 && column <= 3 ? Align::left : Align::right;
    };
    cli::Row row;
    for (std::size_t c = 0; c < widths.size(); ++c)
        row.cell(titles[c], c + 1 == widths.size() ? 0 : widths[c], alignOf(c));
    row.writeTo(console);
    Replay replay(policy, options.blocks);
    // Stops writing once the console has failed, so a failed write does not trigger more.
    for (std::size_t s = 0; s < count && !console.failed(); ++s) {
        row.cell(decimal(s + 1), widths[0]);
        row.cell(operationText(workload.steps[s], workload.names), widths[1], Align::left);
        if (!quiz) {
            const Replayed replayed = replay.next(workload.steps[s]);
            row.cell(replayed.result, widths[2], Align::left);
            row.cell(replayed.blocks, widths[3], Align::left);
            const std::vector<std::string> figures = figureCells(replayed.figures);
            for (std::size_t c = 0; c < figures.size(); ++c) row.cell(figures[c], widths[4 + c]);
            // Writes every cell but the map; writeMap then adds the map and the line end.
            row.writeBeforeLast(console);
            writeMap(console, replay.storage(), workload.names, false);
            continue;
        }
        // A quiz row holds only the step and operation cells.
        row.writeTo(console);
    }
    // A quiz ends without the totals sentence, so it is one line shorter than its answer.
    if (quiz) return;
    console.write(
        blockmodel::totalsSentence(policy, replay.storage().counts(), replay.storage().figures()) +
        "\n");
}

// One header serves every policy; the policy field at the start of each row tells them apart.
void traceAsCsv(Console& console, const Options& options, const Workload& workload, bool quiz) {
    cli::Record record;
    for (const std::string_view title : {"policy", "step", "operation", "result", "blocks", "free",
                                         "holes", "largest", "fragmentation", "runs", "map"})
        record.field(title);
    record.writeTo(console);
    for (const Policy policy : options.policies) {
        Replay replay(policy, options.blocks);
        for (std::size_t s = 0; s < workload.steps.size() && !console.failed(); ++s) {
            record.field(blockmodel::nameOf(policy));
            record.field(decimal(s + 1));
            record.field(operationText(workload.steps[s], workload.names));
            if (quiz) {
                // Eight empty fields: result, blocks, the five figures and the map.
                for (int field = 0; field < 8; ++field) record.field("");
                record.writeTo(console);
                continue;
            }
            const Replayed replayed = replay.next(workload.steps[s]);
            // The word alone: a refusal's reason is in the figures beside it.
            record.field(replayed.word);
            record.field(replayed.blocks);
            for (const std::string& figure : figureCells(replayed.figures)) record.field(figure);
            record.writeBeforeLast(console);
            writeMap(console, replay.storage(), workload.names, true);
        }
    }
}

}  // namespace

void showTrace(Console& console, const Options& options, const Workload& workload) {
    const bool quiz = options.show == Show::quiz;
    if (options.csv) {
        traceAsCsv(console, options, workload, quiz);
        return;
    }
    for (std::size_t p = 0; p < options.policies.size() && !console.failed(); ++p) {
        // A blank line separates the tables of consecutive policies.
        if (p > 0) console.write("\n");
        traceForPerson(console, options, workload, options.policies[p], quiz);
    }
}

void showTotals(Console& console, const Options& options, const std::vector<Outcome>& outcomes) {
    // Nine cells per outcome, in the order of titleRow; blocks is the same for every policy.
    const auto numbers = [&](const Outcome& outcome) {
        const blockmodel::Figures& f = outcome.figures;
        return std::vector<std::string>{decimal(options.blocks),
                                        decimal(outcome.counts.operations),
                                        decimal(outcome.counts.placed),
                                        decimal(outcome.counts.refused),
                                        decimal(f.free),
                                        decimal(f.holes),
                                        decimal(f.largest),
                                        blockmodel::fragmentation(f),
                                        decimal(f.runs)};
    };
    const std::vector<std::string> titleRow{"blocks",  "operations",    "placed",
                                            "refused", "free",          "holes",
                                            "largest", "fragmentation", "runs"};
    if (options.csv) {
        cli::Record record;
        record.field("policy");
        for (const std::string& title : titleRow) record.field(title);
        record.writeTo(console);
        for (const Outcome& outcome : outcomes) {
            record.field(blockmodel::nameOf(outcome.policy));
            for (const std::string& field : numbers(outcome)) record.field(field);
            record.writeTo(console);
        }
        return;
    }
    std::vector<std::vector<std::string>> cells{{"policy"}};
    cells[0].insert(cells[0].end(), titleRow.begin(), titleRow.end());
    for (const Outcome& outcome : outcomes) {
        std::vector<std::string>& line = cells.emplace_back();
        line.emplace_back(blockmodel::titleOf(outcome.policy));
        const std::vector<std::string> fields = numbers(outcome);
        line.insert(line.end(), fields.begin(), fields.end());
    }
    // writeTable sizes each column from its widest cell.
    cli::writeTable(console, cells, Align::left);
}

}  // namespace blocksim
