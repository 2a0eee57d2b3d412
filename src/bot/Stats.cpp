/*
 * Condenses the runs of a balancing batch into a JSON summary, writes that summary as CSV tables,
 * and stores or reloads the raw runs. Summarise groups the runs by configuration, takes
 * percentiles across them, and collects milestone times and final values along the way. Those
 * collected values then feed the bootstrap comparisons against the first configuration. Inside the
 * calculations +inf stands for a milestone not reached and NaN for no answer; both leave as JSON
 * null and as an empty CSV cell. The CSV writers work from the summary alone, so its keys must
 * match what Summarise writes.
 */
#include "bot/Stats.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>

namespace bot {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// JSON has no form for infinity or NaN, so both become null, and a reader of the summary cannot
// tell them apart.
nlohmann::json Num(double v) { return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(); }

double Median(std::vector<double> v) { return Percentile(std::move(v), 50); }

// Percentile of already sorted, NaN-free values.
double SortedPercentile(const std::vector<double>& v, double p) {
    // Has to come before the position is computed, since size() - 1 would wrap around on an empty
    // list.
    if (v.empty()) return kNaN;
    // For 10, 20, 30, 40 and p = 50 the position is 1.5, halfway between 20 and 30, so the result
    // is 25. With p = 10 it is 0.3, which gives 13.
    double pos = p / 100 * static_cast<double>(v.size() - 1);
    auto lo = static_cast<std::size_t>(std::floor(pos));
    auto hi = static_cast<std::size_t>(std::ceil(pos));
    // Interpolating with an infinite neighbour could yield NaN (inf - inf, or inf times 0), so the
    // upper value is returned as it is. For 5 and +inf the median is +inf.
    if (std::isinf(v[lo]) || std::isinf(v[hi])) return v[hi];
    return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
}

std::string CsvNum(const nlohmann::json& v) {
    if (v.is_null()) return "";
    std::ostringstream out;
    // 17 significant digits are enough to read back exactly the same double.
    out.precision(17);
    out << v.get<double>();
    return out.str();
}

std::string CsvText(const std::string& s) {
    // Text with a comma, quote or line feed is wrapped in quotes, and inner quotes are doubled:
    // a"b becomes "a""b".
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

nlohmann::json BatchSettings::ToJson() const {
    return {{"policy", policy}, {"options", options}, {"hours", hours}, {"sampleEvery", sampleEvery}, {"configs", configs}};
}

// `at` throws on a missing key, so incomplete settings are refused instead of being filled with
// defaults.
BatchSettings BatchSettings::FromJson(const nlohmann::json& j) {
    BatchSettings s;
    s.policy = j.at("policy").get<std::string>();
    s.options = j.at("options").get<Options>();
    s.hours = j.at("hours").get<double>();
    s.sampleEvery = j.at("sampleEvery").get<double>();
    s.configs = j.at("configs").get<std::vector<std::string>>();
    return s;
}

// Numbers are compared exactly, and the order of `configs` matters too, because its first entry is
// the baseline.
bool BatchSettings::SameAs(const BatchSettings& o) const {
    return policy == o.policy && options == o.options && hours == o.hours && sampleEvery == o.sampleEvery &&
           configs == o.configs;
}

double Percentile(std::vector<double> values, double p) {
    // NaN must go before the sort, because it compares false with everything and breaks the
    // ordering std::sort relies on. The list is a copy, so the caller's order is untouched.
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return std::isnan(v); }), values.end());
    std::sort(values.begin(), values.end());
    return SortedPercentile(values, p);
}

Interval BootstrapMedianDifference(const std::vector<double>& a, const std::vector<double>& b, int resamples,
                                   std::uint64_t seed) {
    Interval out;
    // The reported difference comes from the data themselves; the resamples only supply the
    // bounds. With an empty group it is NaN as well.
    out.difference = Median(b) - Median(a);
    // Returning here also protects the index distributions below, whose upper bound size() - 1
    // would wrap around for an empty group.
    if (a.empty() || b.empty()) {
        out.low = out.high = kNaN;
        return out;
    }
    std::mt19937_64 rng(seed);
    std::vector<double> diffs;
    diffs.reserve(static_cast<std::size_t>(resamples));
    std::vector<double> ra(a.size()), rb(b.size());
    std::uniform_int_distribution<std::size_t> pickA(0, a.size() - 1), pickB(0, b.size() - 1);
    for (int i = 0; i < resamples; ++i) {
        // Both groups draw from the same generator, first a and then b. Changing this order, or
        // the number of draws, changes the interval for a given seed.
        for (auto& x : ra) x = a[pickA(rng)];
        for (auto& x : rb) x = b[pickB(rng)];
        diffs.push_back(Median(rb) - Median(ra));
    }
    // inf - inf is NaN: such resamples say nothing about the difference and sort as unknown.
    diffs.erase(std::remove_if(diffs.begin(), diffs.end(), [](double v) { return std::isnan(v); }), diffs.end());
    std::sort(diffs.begin(), diffs.end());
    // Happens for instance when no run of either group reached the milestone: every resample is
    // then inf - inf.
    if (diffs.empty()) {
        out.low = out.high = kNaN;
        return out;
    }
    // Cutting 2.5 % off each end leaves the middle 95 %. With 2000 differences the positions are
    // 49.975 and 1949.025. Infinite differences stay in the list, so a bound can be infinite.
    out.low = SortedPercentile(diffs, 2.5);
    out.high = SortedPercentile(diffs, 97.5);
    return out;
}

const std::vector<Milestone>& Milestones() {
    // The names become keys in the summary and in the maps Summarise fills, so each must be
    // unique.
    static const std::vector<Milestone> list = {
        {"player_level_10", kPlayerLevel, 10}, {"player_level_20", kPlayerLevel, 20},
        {"player_level_30", kPlayerLevel, 30}, {"weapon_level_10", kWeaponLevel, 10},
        {"weapon_level_20", kWeaponLevel, 20}, {"weapon_level_30", kWeaponLevel, 30},
        {"first_prestige", kPrestiges, 1},
    };
    return list;
}

double MilestoneTime(const std::vector<Sample>& timeline, const Milestone& m) {
    // Returns the time of the first sample at or past the target, so the answer is only as fine as
    // the sampling. With level 9 at time 60 and 11 at time 120, a target of 10 gives 120. Samples
    // are expected in time order.
    for (const Sample& s : timeline)
        if (s.values[static_cast<std::size_t>(m.metric)] >= m.target) return s.time;
    return kInf;
}

nlohmann::json Summarise(const BatchSettings& settings, std::vector<Run> runs) {
    // The sort must come before the grouping below, which keeps pointers into `runs`; moving the
    // elements afterwards would make them point at other runs.
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return a.config != b.config ? a.config < b.config : a.seed < b.seed;
    });
    std::map<std::string, std::vector<const Run*>> byConfig;
    for (const Run& r : runs) byConfig[r.config].push_back(&r);

    nlohmann::json summary{{"settings", settings.ToJson()}, {"metrics", MetricNames()}};
    nlohmann::json configs = nlohmann::json::object();
    // milestone -> config -> times; metric -> config -> final values
    std::map<std::string, std::map<std::string, std::vector<double>>> milestoneTimes, finals;
    // Only configurations named in the settings are summarised; runs of another one are grouped
    // but not used.
    for (const std::string& name : settings.configs) {
        // A configuration without runs gets an empty list here and still appears in the summary,
        // with 0 runs and an empty timeline.
        const auto& list = byConfig[name];
        nlohmann::json c{{"runs", list.size()}};
        std::size_t points = list.empty() ? 0 : list.front()->timeline.size();
        // The timeline is cut to the shortest run, so that index i exists in every run. Lengths
        // 60, 60 and 45 leave 45 points.
        for (const Run* r : list) points = std::min(points, r->timeline.size());
        nlohmann::json times = nlohmann::json::array();
        // The times are taken from the first run alone, so the percentiles assume that sample i
        // means the same moment in every run.
        for (std::size_t i = 0; i < points; ++i) times.push_back(list.front()->timeline[i].time);
        nlohmann::json timeline{{"time", times}};
        for (int m = 0; m < kMetricCount; ++m) {
            nlohmann::json p10 = nlohmann::json::array(), p50 = nlohmann::json::array(), p90 = nlohmann::json::array();
            for (std::size_t i = 0; i < points; ++i) {
                std::vector<double> v;
                v.reserve(list.size());
                for (const Run* r : list) v.push_back(r->timeline[i].values[static_cast<std::size_t>(m)]);
                std::sort(v.begin(), v.end());
                v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return std::isnan(x); }), v.end());
                p10.push_back(Num(SortedPercentile(v, 10)));
                p50.push_back(Num(SortedPercentile(v, 50)));
                p90.push_back(Num(SortedPercentile(v, 90)));
            }
            // Names and sample values share one index, so MetricNames must keep the order of the
            // values array.
            const char* metric = MetricNames()[static_cast<std::size_t>(m)];
            timeline[metric] = {{"p10", p10}, {"p50", p50}, {"p90", p90}};
            // Final values come from each run's own last sample, even where that lies beyond the
            // shortened timeline.
            auto& fin = finals[metric][name];
            for (const Run* r : list)
                if (!r->timeline.empty()) fin.push_back(r->timeline.back().values[static_cast<std::size_t>(m)]);
        }
        c["timeline"] = std::move(timeline);
        int stalled = 0;
        // Reads the stall count at the end of the run and counts the run once, however often it
        // stalled.
        for (const Run* r : list) stalled += !r->timeline.empty() && r->timeline.back().values[kStalls] > 0 ? 1 : 0;
        c["stalled"] = stalled;
        nlohmann::json milestones = nlohmann::json::object();
        for (const Milestone& ms : Milestones()) {
            auto& t = milestoneTimes[ms.name][name];
            nlohmann::json each = nlohmann::json::array();
            int reached = 0;
            for (const Run* r : list) {
                double v = MilestoneTime(r->timeline, ms);
                // Runs that did not reach the milestone stay in as +inf and push the percentiles
                // up. With times 100, 200, inf and inf the median is infinite and written as null,
                // while `reached` says 2.
                t.push_back(v);
                each.push_back({{"seed", r->seed}, {"time", Num(v)}});
                reached += std::isfinite(v) ? 1 : 0;
            }
            milestones[ms.name] = {{"p10", Num(Percentile(t, 10))},
                                   {"p50", Num(Percentile(t, 50))},
                                   {"p90", Num(Percentile(t, 90))},
                                   {"reached", reached},
                                   {"runs", list.size()},
                                   {"times", each}};
        }
        c["milestones"] = std::move(milestones);
        configs[name] = std::move(c);
    }
    summary["configs"] = std::move(configs);

    nlohmann::json comparisons = nlohmann::json::array();
    if (!settings.configs.empty()) {
        const std::string& base = settings.configs.front();
        // Gives each comparison its own seed, in the order they are made. Adding or reordering
        // milestones, metrics or configurations therefore shifts the seeds, and slightly the
        // intervals, of later comparisons.
        std::uint64_t k = 0;
        auto compare = [&](const std::string& kind, const std::string& quantity, const std::vector<double>& a,
                           const std::vector<double>& b, const std::string& config) {
            Interval in = BootstrapMedianDifference(a, b, 2000, 20240601 + k++);
            comparisons.push_back({{"config", config},
                                   {"baseline", base},
                                   {"kind", kind},
                                   {"quantity", quantity},
                                   {"median_baseline", Num(Median(a))},
                                   {"median", Num(Median(b))},
                                   {"difference", Num(in.difference)},
                                   {"ci_low", Num(in.low)},
                                   {"ci_high", Num(in.high)}});
        };
        // Starts at 1 because entry 0 is the baseline; with a single configuration the comparisons
        // stay an empty array.
        for (std::size_t i = 1; i < settings.configs.size(); ++i) {
            const std::string& other = settings.configs[i];
            for (const Milestone& ms : Milestones())
                compare("milestone", ms.name, milestoneTimes[ms.name][base], milestoneTimes[ms.name][other], other);
            for (const char* metric : MetricNames())
                compare("final", metric, finals[metric][base], finals[metric][other], other);
        }
    }
    summary["comparisons"] = std::move(comparisons);
    return summary;
}

std::string TimelineCsv(const nlohmann::json& summary) {
    std::string out = "config,metric,time,p10,p50,p90\n";
    // Items come in key order, so configurations appear alphabetically and not in the order of the
    // settings.
    for (const auto& [name, c] : summary.at("configs").items()) {
        const auto& tl = c.at("timeline");
        const auto& times = tl.at("time");
        // Metric names are read from the summary itself, so a stored summary is written with the
        // metrics it was made with.
        for (const auto& metric : summary.at("metrics")) {
            const auto& m = tl.at(metric.get<std::string>());
            for (std::size_t i = 0; i < times.size(); ++i)
                out += CsvText(name) + "," + metric.get<std::string>() + "," + CsvNum(times[i]) + "," +
                       CsvNum(m["p10"][i]) + "," + CsvNum(m["p50"][i]) + "," + CsvNum(m["p90"][i]) + "\n";
        }
    }
    return out;
}

std::string MilestonesCsv(const nlohmann::json& summary) {
    std::string out = "config,milestone,runs,reached,p10,p50,p90\n";
    for (const auto& [name, c] : summary.at("configs").items())
        for (const auto& [ms, m] : c.at("milestones").items())
            out += CsvText(name) + "," + ms + "," + std::to_string(m.at("runs").get<int>()) + "," +
                   std::to_string(m.at("reached").get<int>()) + "," + CsvNum(m["p10"]) + "," + CsvNum(m["p50"]) + "," +
                   CsvNum(m["p90"]) + "\n";
    return out;
}

// Differences are the configuration minus the baseline, so a positive one for a milestone means it
// was reached later.
std::string ComparisonCsv(const nlohmann::json& summary) {
    std::string out = "config,baseline,kind,quantity,median_baseline,median,difference,ci_low,ci_high\n";
    for (const auto& c : summary.at("comparisons"))
        out += CsvText(c.at("config").get<std::string>()) + "," + CsvText(c.at("baseline").get<std::string>()) + "," +
               c.at("kind").get<std::string>() + "," + c.at("quantity").get<std::string>() + "," +
               CsvNum(c["median_baseline"]) + "," + CsvNum(c["median"]) + "," + CsvNum(c["difference"]) + "," +
               CsvNum(c["ci_low"]) + "," + CsvNum(c["ci_high"]) + "\n";
    return out;
}

nlohmann::json RunsToJson(const BatchSettings& settings, const std::vector<Run>& runs) {
    nlohmann::json list = nlohmann::json::array();
    // Runs are written in the order given; Summarise does its own sorting.
    for (const Run& r : runs) {
        nlohmann::json tl = nlohmann::json::array();
        for (const Sample& s : r.timeline) tl.push_back(s.ToJson());
        list.push_back({{"config", r.config}, {"seed", r.seed}, {"timeline", std::move(tl)}});
    }
    return {{"format", "mergeworks-balance-runs"}, {"settings", settings.ToJson()}, {"runs", std::move(list)}};
}

std::vector<Run> RunsFromJson(const nlohmann::json& j, BatchSettings& settings) {
    // The object check comes first because `value` throws a type error on anything else, which
    // would hide the clearer message below.
    if (!j.is_object() || j.value("format", "") != "mergeworks-balance-runs")
        throw std::runtime_error("not a file of balancing runs (its \"format\" is not \"mergeworks-balance-runs\")");
    // `settings` is overwritten before the runs are read, so it stays changed if a later run fails
    // to parse and throws.
    settings = BatchSettings::FromJson(j.at("settings"));
    std::vector<Run> runs;
    for (const auto& r : j.at("runs")) {
        Run run;
        run.config = r.at("config").get<std::string>();
        run.seed = r.at("seed").get<std::uint64_t>();
        for (const auto& s : r.at("timeline")) run.timeline.push_back(Sample::FromJson(s));
        runs.push_back(std::move(run));
    }
    return runs;
}

}  // namespace bot
