# The longest tests, with their seconds in the sanitizer preset on one core: ctest starts the
# costliest first, so that on a machine with few cores the run does not end with one core busy on
# a long test the scheduler happened to reach last. After a first run ctest uses the times it
# measured (Testing/Temporary/CTestCostData.txt); these give a clean build the same order. Only
# the order changes; a name that no longer exists is ignored by ctest.
set(mw_test_costs
  "Monkey.TheTextsOfLongSeededRunsNeitherOverlapNorShrinkTooFar" 110
  "Monkey.FindsAPlantedFaultAndItsCutDownReproducerFailsTheSameWay" 33
  "TimedRewardsScriptTest.InAScriptedHourEveryTimedRewardRunsItsCycle" 28
  "TimedRewardsScriptTest.AnHourOfPlayRunsEveryTimedReward" 21
  "WelcomeBackTest.AGameKilledWithoutAQuitIsNotPaidTheTimeItWasPlayed" 18
  "Monkey.TheRealGamePlaysCleanForAShortSeededRun" 13
  "SaveKillTest.AKilledGameAlwaysLeavesASaveThatLoads" 7
  "BotPlayTest.APolicyPlaysTheSameGameForTheSameSeed" 6)
while(mw_test_costs)
  list(POP_FRONT mw_test_costs name cost)
  set_tests_properties("${name}" PROPERTIES COST ${cost})
endwhile()
