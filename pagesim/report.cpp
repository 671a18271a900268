/*
 * Turns page-replacement runs into output for a person, as aligned tables, or as CSV records. A
 * trace steps one pagemodel::Simulation per policy, once per reference. For a person it runs
 * twice: widthsOf sizes the columns from the text that will come out, and traceForPerson then
 * prints that text. CSV writes all policies under one header, with the extra columns chosen once
 * by csvExtras. A quiz keeps the same layout but never steps the simulation and leaves every
 * answer blank. Totals and the frame-count comparison only lay out Outcome lists the caller has
 * already worked out.
 */
#include "report.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "replacement.hpp"
#include "step_words.hpp"
#include "table.hpp"

namespace pagesim {
namespace {

using basics::columnsOf;
using basics::decimal;
using cli::Align;
using cli::Record;
using cli::Row;
using cli::writeTable;
using console::Console;
using pagemodel::PageId;
using pagemodel::Policy;
using pagemodel::References;

// Pairs the references with the settings for a simulation: the page sequence, the count of
// distinct names, and the address of references.writes rather than a copy of it.
pagemodel::Problem problemOf(const Options& options, const References& references) {
    return {references.pages, references.names.size(), options.settings, &references.writes};
}

// Takes frames counted from 1, so frame 1 gives "frame1"; callers holding an index from 0 add 1
// first.
std::string frameTitle(std::size_t frame) { return "frame" + decimal(frame); }

// What a policy shows of its frames beyond their pages: its row's `shows`, but nothing for a
// classic policy on a console, whose trace stays as it was.
unsigned shownOf(Policy policy) {
    const pagemodel::PolicyNames& names = pagemodel::namesOf(policy);
    return names.classic ? 0U : names.shows;
}

// One step of a replay, as every output of a trace gives it: the step itself, the pages written
// back, and what the frames hold after it.
struct Replayed {
    pagemodel::Step<PageId> step;
    std::vector<PageId> writtenBack;
};

// The values a policy shows of each frame after a step, as text ("1", "3", "01100000"; "-"
// for a free frame), and of its hand (the frame, from 1).
struct Shown {
    std::vector<std::string> referenced, modified, counter, age;
    // Stays empty when the simulation reports no hand.
    std::string hand;
};

// Reads the simulation's current state, so it belongs after next(). Each vector gets exactly
// `frames` entries, which lets callers index any frame. A frame at or past used() is free and
// shows "-". A used frame with no counter shows "", and one with no age shows "0".
Shown shownAfter(const pagemodel::Simulation& simulation, std::size_t frames) {
    Shown shown;
    const pagemodel::FrameBits& bits = simulation.bits();
    for (std::size_t f = 0; f < frames; ++f) {
        const bool used = f < simulation.used();
        shown.referenced.push_back(used ? decimal(bits.referenced[f]) : "-");
        shown.modified.push_back(used ? decimal(bits.modified[f]) : "-");
        shown.counter.push_back(used ? simulation.counter(f).value_or("") : "-");
        shown.age.push_back(used ? decimal(simulation.age(f).value_or(0)) : "-");
    }
    // The hand goes from 0-based to 1-based, so a hand at index 2 prints "3".
    if (const std::optional<std::size_t> hand = simulation.hand()) shown.hand = decimal(*hand + 1);
    return shown;
}

// Separates values with single spaces, so {"1", "-", "0"} becomes "1 - 0".
std::string joined(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& value : values) text += (text.empty() ? "" : " ") + value;
    return text;
}

// The extra columns of a policy's trace on a console, each a title and its text after a step.
struct Extra {
    std::string_view title;
    pagemodel::Shows shows;
};
constexpr Extra extras[] = {{"R", pagemodel::showsReferenced},
                            {"M", pagemodel::showsModified},
                            {"counters", pagemodel::showsCounter},
                            {"hand", pagemodel::showsHand},
                            {"ages", pagemodel::showsAge}};

// R, M and counters join one value per frame. The hand is a single value. Age is reached through
// the fallthrough after the switch.
std::string extraText(const Shown& shown, pagemodel::Shows shows) {
    switch (shows) {
        case pagemodel::showsReferenced: return joined(shown.referenced);
        case pagemodel::showsModified: return joined(shown.modified);
        case pagemodel::showsCounter: return joined(shown.counter);
        case pagemodel::showsHand: return shown.hand;
        case pagemodel::showsAge: break;
    }
    return joined(shown.age);
}

// "NRU, 3 frames, 12 references, tick 4": the policy, the frames, the references, and the
// settings its rule reads (but the seed, which a classic Random's trace never named).
std::string heading(Policy policy, const Options& options, std::size_t count) {
    std::string text = std::string(pagemodel::titleOf(policy)) + ", " +
                       basics::counted(options.frames, "frame") + ", " +
                       basics::counted(count, "reference");
    const pagemodel::Settings& settings = options.settings;
    // Only the settings this policy's rule uses are appended, so a policy that uses none ends
    // after the reference count.
    if (pagemodel::uses(policy, pagemodel::usesTick)) text += ", tick " + decimal(settings.tick);
    if (pagemodel::uses(policy, pagemodel::usesAgingBits))
        text += ", " + basics::counted(settings.agingBits, "bit");
    if (pagemodel::uses(policy, pagemodel::usesTau)) text += ", tau " + decimal(settings.tau);
    return text + "\n";
}

// The widths of a trace's columns for a person: each as wide as its title, its widest page, or
// (where the answers are shown) its widest text.
struct Widths {
    // The step, page, result and victim widths come first, then one width per frame, then one
    // width per shown extra, in the order of extras.
    std::size_t step, page, result, victim;
    std::vector<std::size_t> frames;
    std::vector<std::size_t> extras;
};

// When any reference writes, each name gets one more column, because the trace then prints names
// in their dirty form through pageText.
std::size_t widestName(const References& references, bool writes) {
    std::size_t widest = 0;
    for (PageId page = 0; page < references.names.size(); ++page)
        widest = std::max(widest, columnsOf(references.names.name(page)) + (writes ? 1 : 0));
    return widest;
}

Widths widthsOf(Policy policy, const Options& options, const References& references, bool quiz) {
    const bool writes = references.writes.any();
    const std::size_t longest = widestName(references, writes);
    // Step is at least 4 wide for "step" and widens with the digits of the count, so 12345
    // references make it 5. Page and victim fit their titles and the longest name. Result starts
    // at the width of "result".
    Widths widths{std::max<std::size_t>(4, decimal(references.pages.size()).size()),
                  std::max<std::size_t>(4, longest),
                  6,
                  std::max<std::size_t>(6, longest),
                  {},
                  {}};
    for (std::size_t f = 1; f <= options.frames; ++f)
        widths.frames.push_back(std::max(longest, frameTitle(f).size()));
    const unsigned shown = shownOf(policy);
    for (const Extra& extra : extras)
        if ((shown & extra.shows) != 0) widths.extras.push_back(extra.title.size());
    // The dry run is skipped when a quiz leaves the answers blank, or when results name no
    // written-back pages and no extras are shown. The starting widths then stand.
    if (quiz || (!writes && shown == 0)) return widths;
    // The results that name pages written back, and the extras, are as wide as they come out.
    pagemodel::Simulation simulation(policy, options.frames, problemOf(options, references));
    while (!simulation.done()) {
        const pagemodel::Step<PageId> step = simulation.next();
        std::vector<std::string> written;
        for (const PageId page : simulation.writtenBack())
            written.emplace_back(references.names.name(page));
        widths.result =
            std::max(widths.result, columnsOf(pagemodel::resultText(step.hit, written)));
        const Shown after = shownAfter(simulation, options.frames);
        std::size_t e = 0;
        // The if statement's body is one comma expression, so the widening and ++e happen
        // together. e therefore advances only for shown extras.
        for (const Extra& extra : extras)
            if ((shown & extra.shows) != 0)
                widths.extras[e] =
                    std::max(widths.extras[e], columnsOf(extraText(after, extra.shows))),
                ++e;
    }
    return widths;
}

// The human trace of one policy, or with `quiz` the same table with only the references filled in.
void traceForPerson(Console& console, Policy policy, const Options& options,
                    const References& references, bool quiz) {
    // Prints the heading, then one header row, then a row per reference. Only non-quiz rows step
    // the simulation.
    const std::size_t count = references.pages.size();
    const bool writes = references.writes.any();
    const unsigned shown = shownOf(policy);
    const Widths widths = widthsOf(policy, options, references, quiz);
    const auto name = [&](PageId page, bool dirty) {
        return pagemodel::pageText(references.names.name(page), dirty);
    };

    console.write(heading(policy, options, count));
    Row row;
    row.cell("step", widths.step);
    row.cell("page", widths.page);
    row.cell("result", widths.result, Align::left);
    row.cell("victim", widths.victim);
    // Titles count frames from 1, while widths.frames is indexed from 0.
    for (std::size_t f = 1; f <= options.frames; ++f) row.cell(frameTitle(f), widths.frames[f - 1]);
    std::size_t e = 0;
    for (const Extra& extra : extras)
        if ((shown & extra.shows) != 0) row.cell(extra.title, widths.extras[e++], Align::left);
    row.writeTo(console);

    pagemodel::Simulation simulation(policy, options.frames, problemOf(options, references));
    // Stops once a write to the console has failed, and skips the remaining rows.
    for (std::size_t p = 0; p < count && !console.failed(); ++p) {
        row.cell(decimal(p + 1), widths.step);
        row.cell(name(references.pages[p], references.writes[p]), widths.page);
        // In a quiz a row has only the step and page cells and the simulation is never advanced,
        // which is why the totals are skipped further down.
        if (!quiz) {
            // The bits are copied before the step because the victim's dirty state is the modified
            // bit its slot held before replacement. After next(), that slot describes the incoming
            // page.
            const pagemodel::FrameBits before = simulation.bits();
            const pagemodel::Step<PageId> step = simulation.next();
            std::vector<std::string> written;
            for (const PageId page : simulation.writtenBack())
                written.emplace_back(references.names.name(page));
            row.cell(pagemodel::resultText(step.hit, written), widths.result, Align::left);
            // step.slot is read only when a page was replaced, so a hit or a fill of a free frame
            // never indexes `before` with it.
            const bool victimDirty = step.replaced && before.modified[step.slot] != 0;
            row.cell(step.replaced ? name(step.victim, victimDirty) : "", widths.victim);
            const std::vector<PageId>& slots = simulation.slots();
            // Frames are marked dirty only when the references contain writes, which keeps the
            // names plain otherwise.
            for (std::size_t f = 0; f < simulation.used(); ++f)
                row.cell(name(slots[f], writes && simulation.bits().modified[f] != 0),
                         widths.frames[f]);
            // Free frames get empty cells only when extras follow them. Otherwise the row ends
            // after the last used frame.
            for (std::size_t f = simulation.used(); f < options.frames && shown != 0; ++f)
                row.cell("", widths.frames[f]);
            const Shown after = shownAfter(simulation, options.frames);
            e = 0;
            for (const Extra& extra : extras)
                if ((shown & extra.shows) != 0)
                    row.cell(extraText(after, extra.shows), widths.extras[e++], Align::left);
        }
        row.writeTo(console);
    }
    if (quiz) return;
    // The closing sentence of totals comes from the simulation that just printed the rows.
    console.write(pagemodel::totalsSentence(policy, simulation.totals(), writes) + "\n");
}

// A CSV column of the extras: what it shows, of which frame (from 0; none for the hand).
struct CsvExtra {
    std::string title;
    pagemodel::Shows shows;
    std::size_t frame;
};

// The CSV columns of the extras: those of every policy chosen, a column per frame (the hand's
// alone), and M's with writes. The classic policies' CSV stays as it was: Clock's R and hand
// are there only beside a policy that shows more.
std::vector<CsvExtra> csvExtras(const Options& options, bool writes) {
    // Collects the union of what the chosen policies show, and notes whether every one of them is
    // classic.
    unsigned shown = 0;
    bool onlyClassic = true;
    for (const Policy policy : options.policies) {
        shown |= pagemodel::namesOf(policy).shows;
        onlyClassic = onlyClassic && pagemodel::namesOf(policy).classic;
    }
    if (onlyClassic) shown = 0;
    // The m columns appear whenever there are writes, even when only classic policies are chosen.
    if (writes) shown |= pagemodel::showsModified;
    std::vector<CsvExtra> columns;
    const auto perFrame = [&](pagemodel::Shows shows, std::string_view title) {
        if ((shown & shows) == 0) return;
        // Column titles count from 1 ("r1", "r2"), while the frame field counts from 0. The
        // columns come out in the order r, m, counter, hand, age.
        for (std::size_t f = 0; f < options.frames; ++f)
            columns.push_back({std::string(title) + decimal(f + 1), shows, f});
    };
    perFrame(pagemodel::showsReferenced, "r");
    perFrame(pagemodel::showsModified, "m");
    perFrame(pagemodel::showsCounter, "counter");
    // The hand has a single column, and its frame field is never read.
    if ((shown & pagemodel::showsHand) != 0) columns.push_back({"hand", pagemodel::showsHand, 0});
    perFrame(pagemodel::showsAge, "age");
    return columns;
}

// The value of an extra column after a step of `policy` (which shows `shows`), or "" where the
// policy shows no such thing or the frame is free. M is shown for every policy with writes.
std::string csvValue(const CsvExtra& column, unsigned shows, const Shown& after, std::size_t used) {
    // Because the columns are the union over all policies, a policy fills only those it shows. The
    // hand is checked before the frame bound because its frame field is not a real frame.
    if ((shows & column.shows) == 0) return "";
    if (column.shows == pagemodel::showsHand) return after.hand;
    if (column.frame >= used) return "";
    switch (column.shows) {
        case pagemodel::showsReferenced: return after.referenced[column.frame];
        case pagemodel::showsModified: return after.modified[column.frame];
        case pagemodel::showsCounter: return after.counter[column.frame];
        case pagemodel::showsHand:
        case pagemodel::showsAge: break;
    }
    return after.age[column.frame];
}

// Writes one header, then every policy's rows one after another. The policy column tells the
// policies apart.
void traceAsCsv(Console& console, const Options& options, const References& references, bool quiz) {
    const bool writes = references.writes.any();
    const std::vector<CsvExtra> extraColumns = csvExtras(options, writes);
    Record record;
    for (const std::string_view title : {"policy", "step", "page", "result", "victim"})
        record.field(title);
    for (std::size_t f = 1; f <= options.frames; ++f) record.field(frameTitle(f));
    for (const CsvExtra& column : extraColumns) record.field(column.title);
    if (writes) {
        record.field("write");
        record.field("writeback");
    }
    record.writeTo(console);
    for (const Policy policy : options.policies) {
        // This adds M with writes the same way csvExtras does. Classic policies are not zeroed
        // here, so a classic Clock beside a policy that shows more fills its R and hand columns.
        const unsigned shows =
            pagemodel::namesOf(policy).shows | (writes ? pagemodel::showsModified : 0U);
        pagemodel::Simulation simulation(policy, options.frames, problemOf(options, references));
        for (std::size_t p = 0; p < references.pages.size() && !console.failed(); ++p) {
            record.field(pagemodel::nameOf(policy));
            record.field(decimal(p + 1));
            record.field(references.names.name(references.pages[p]));
            const std::string write = references.writes[p] ? "1" : "0";
            if (quiz) {
                // The blanks cover result, victim, each frame and each extra; with 3 frames and 2
                // extras that is 7. The write flag is input rather than an answer, so it stays
                // filled while writeback stays blank.
                for (std::size_t f = 0; f < options.frames + 2 + extraColumns.size(); ++f)
                    record.field("");
                if (writes) {
                    record.field(write);
                    record.field("");
                }
                record.writeTo(console);
                continue;
            }
            const pagemodel::Step<PageId> step = simulation.next();
            record.field(step.hit ? "hit" : "fault");
            record.field(step.replaced ? references.names.name(step.victim) : "");
            const std::vector<PageId>& slots = simulation.slots();
            // Every frame gets a field, with free frames left empty, so each record has as many
            // fields as the header.
            for (std::size_t f = 0; f < options.frames; ++f)
                record.field(f < simulation.used() ? references.names.name(slots[f]) : "");
            const Shown after = shownAfter(simulation, options.frames);
            for (const CsvExtra& column : extraColumns)
                record.field(csvValue(column, shows, after, simulation.used()));
            if (writes) {
                record.field(write);
                // This is the count of pages this step wrote back, while the human trace names
                // them.
                record.field(decimal(step.writeBacks));
            }
            record.writeTo(console);
        }
    }
}

// Writes one record per outcome, in the order given. showComparison reuses it, so a comparison in
// CSV is this flat list.
void totalsAsCsv(Console& console, const std::vector<Outcome>& outcomes, bool writes) {
    Record record;
    for (const std::string_view title : {"policy", "frames", "references", "faults", "hits"})
        record.field(title);
    if (writes) {
        record.field("writebacks");
        record.field("dirty_at_end");
    }
    record.writeTo(console);
    for (const Outcome& outcome : outcomes) {
        record.field(pagemodel::nameOf(outcome.policy));
        record.field(decimal(outcome.frames));
        record.field(decimal(outcome.totals.references));
        record.field(decimal(outcome.totals.faults));
        record.field(decimal(outcome.totals.hits()));
        if (writes) {
            record.field(decimal(outcome.totals.writeBacks));
            record.field(decimal(outcome.totals.dirtyAtEnd));
        }
        record.writeTo(console);
    }
}

}  // namespace

// CSV puts all policies in one table. For a person, each policy gets its own table, with a blank
// line between tables.
void showTrace(Console& console, const Options& options, const References& references) {
    const bool quiz = options.show == Show::quiz;
    if (options.csv) {
        traceAsCsv(console, options, references, quiz);
        return;
    }
    for (std::size_t p = 0; p < options.policies.size() && !console.failed(); ++p) {
        if (p > 0) console.write("\n");
        traceForPerson(console, options.policies[p], options, references, quiz);
    }
}

// The hit ratio appears only in the table for a person. The CSV totals carry the hits and
// references it comes from.
void showTotals(Console& console, const Options& options, const std::vector<Outcome>& outcomes,
                bool writes) {
    if (options.csv) {
        totalsAsCsv(console, outcomes, writes);
        return;
    }
    std::vector<std::vector<std::string>> cells{
        {"policy", "frames", "references", "faults", "hits", "hit ratio"}};
    if (writes) cells[0].insert(cells[0].end(), {"written back", "dirty at end"});
    for (const Outcome& outcome : outcomes) {
        const pagemodel::Totals& totals = outcome.totals;
        cells.push_back({std::string(pagemodel::titleOf(outcome.policy)), decimal(outcome.frames),
                         decimal(totals.references), decimal(totals.faults), decimal(totals.hits()),
                         pagemodel::hitRatio(totals.hits(), totals.references)});
        if (writes)
            cells.back().insert(cells.back().end(),
                                {decimal(totals.writeBacks), decimal(totals.dirtyAtEnd)});
    }
    writeTable(console, cells, Align::left);
}

void showComparison(Console& console, const Options& options, const std::vector<Outcome>& outcomes,
                    bool writes) {
    if (options.csv) {
        totalsAsCsv(console, outcomes, writes);
        return;
    }
    // There is one row per frame count from the fewest to the most, inclusive, so 3 to 6 gives 4
    // rows. mostFrames must not be below fewestFrames.
    const std::size_t rows = options.mostFrames - options.fewestFrames + 1;
    // Row 0 holds the titles, and row r + 1 holds the frame count fewestFrames + r.
    std::vector<std::vector<std::string>> cells(rows + 1);
    cells[0].emplace_back("frames");
    for (std::size_t r = 0; r < rows; ++r)
        cells[r + 1].push_back(decimal(options.fewestFrames + r));
    for (std::size_t p = 0; p < options.policies.size(); ++p) {
        const std::string title(pagemodel::titleOf(options.policies[p]));
        cells[0].push_back(title + " faults");
        cells[0].push_back(title + " hits");
        if (writes) {
            cells[0].push_back(title + " written back");
            cells[0].push_back(title + " dirty at end");
        }
        for (std::size_t r = 0; r < rows; ++r) {
            // Outcomes run policy by policy, then by frames. With 4 rows, the second policy (p =
            // 1) at r = 2 is outcomes[6].
            const pagemodel::Totals& totals = outcomes[p * rows + r].totals;
            cells[r + 1].push_back(decimal(totals.faults));
            cells[r + 1].push_back(decimal(totals.hits()));
            if (writes) {
                cells[r + 1].push_back(decimal(totals.writeBacks));
                cells[r + 1].push_back(decimal(totals.dirtyAtEnd));
            }
        }
    }
    writeTable(console, cells, Align::right);
    // More frames and more faults: Belady's anomaly, which the table is there to show.
    for (std::size_t p = 0; p < options.policies.size(); ++p) {
        std::vector<std::size_t> faults(rows);
        for (std::size_t r = 0; r < rows; ++r) faults[r] = outcomes[p * rows + r].totals.faults;
        // Each r that risesIn gives is compared with the row before it. With fewestFrames 3, r = 1
        // sets 3 frames against 4 and passes both fault counts to beladysAnomaly.
        for (const std::size_t r : pagemodel::risesIn(faults)) {
            console.write(pagemodel::beladysAnomaly(options.policies[p],
                                                    options.fewestFrames + r - 1, faults[r - 1],
                                                    options.fewestFrames + r, faults[r]) +
                          "\n");
        }
    }
}

}  // namespace pagesim
