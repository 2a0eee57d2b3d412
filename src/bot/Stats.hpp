#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bot/Timeline.hpp"

namespace bot {

// One played game of a balancing batch.
struct Run {
    std::string config;  // the configuration's name
    std::uint64_t seed = 0;
    std::vector<Sample> timeline;
};

// The batch's settings; runs merge only with runs of the same settings.
struct BatchSettings {
    std::string policy;
    Options options;
    double hours = 1;
    double sampleEvery = 60;
    std::vector<std::string> configs;  // in the order given; the first is the baseline

    nlohmann::json ToJson() const;
    static BatchSettings FromJson(const nlohmann::json& j);
    bool SameAs(const BatchSettings& other) const;
};

// The percentile p (0..100) of values, interpolated linearly between order statistics. +inf
// (a milestone never reached) sorts last; the answer is +inf when it falls on one; NaN values are
// left out, and an empty list answers NaN.
double Percentile(std::vector<double> values, double p);

// The 95 % bootstrap interval of median(b) - median(a), resampling each group with replacement
// `resamples` times from a fixed seed (the same data always give the same interval).
struct Interval {
    double difference = 0;  // of the medians themselves
    double low = 0, high = 0;
};
Interval BootstrapMedianDifference(const std::vector<double>& a, const std::vector<double>& b, int resamples = 2000,
                                   std::uint64_t seed = 20240601);

// Milestones: the first time a metric reaches a value. +inf when the game never got there.
struct Milestone {
    std::string name;
    Metric metric;
    double target;
};
const std::vector<Milestone>& Milestones();
double MilestoneTime(const std::vector<Sample>& timeline, const Milestone& milestone);

// The summary of a batch: per configuration the 10th, 50th and 90th percentiles of every
// metric at every timeline point, how many runs stalled (the policy went a minute or more
// without progress at least once), the milestones (percentiles, share reached, each run's time),
// and for each configuration after the first the difference of medians from the first, with its
// bootstrap interval, for each milestone and each metric's final value. Runs are taken in
// (configuration, seed) order, so shards merged in any order summarise the same.
nlohmann::json Summarise(const BatchSettings& settings, std::vector<Run> runs);

// CSV tables of a summary: the timeline percentiles, the milestones and the comparisons.
std::string TimelineCsv(const nlohmann::json& summary);
std::string MilestonesCsv(const nlohmann::json& summary);
std::string ComparisonCsv(const nlohmann::json& summary);

// A batch's raw runs, as a shard writes them and balance-merge reads them.
nlohmann::json RunsToJson(const BatchSettings& settings, const std::vector<Run>& runs);
std::vector<Run> RunsFromJson(const nlohmann::json& j, BatchSettings& settings);

}  // namespace bot
