# The fuzz targets, the longest input each is given and how many inputs the test command's short
# run takes (sourced by the test stage and by fuzz/run-long.sh). An input longer than its fields
# is of no use: the title areas of the leaders are about 400 bytes, a point set of a few dozen
# lines shows every rule. The imports write files for every input, so their short runs are
# shorter; PARVELL_FUZZ_RUNS overrides every count.
PARVELL_FUZZ_TARGETS=(
  "sheet_code 300 20000"
  "dms 300 20000"
  "rdc 300 20000"
  "liss_two 440 2000"
  "liss_three 400 2000"
  "gps_export 2000 1500"
  "gis_export 2000 400"
  "point_set 1000 5000"
  "calculator 400 20000"
  "viewer 1200 1500"
)
