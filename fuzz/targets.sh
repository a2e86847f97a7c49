# The fuzz targets, the longest input each is given and how many inputs the test command's short
# run takes (sourced by the test stage and by fuzz/run-long.sh). An input longer than its fields
# is of no use: the title areas of the leaders are about 400 bytes, a point set of a few dozen
# lines shows every rule. The targets that write files for every input run on the memory file
# system, yet their tools do far more per input than the parsers of short texts (a scene, four
# MIF files, a page of the viewer), so their short runs are shorter; PARVELL_FUZZ_RUNS overrides
# every count.
PARVELL_FUZZ_TARGETS=(
  "sheet_code 300 20000"
  "area 600 20000"
  "dms 300 20000"
  "rdc 300 20000"
  "liss_two 440 20000"
  "liss_three 400 10000"
  "gps_export 2000 5000"
  "gis_export 2000 400"
  "gpkg_index 1200 2000"
  "kml_writer 1200 5000"
  "point_set 1000 20000"
  "point_import 1000 20000"
  "gpx_reader 2000 20000"
  "calculator 400 20000"
  "viewer 1200 5000"
  "journal 600 10000"
  "neatline 4000 2000"
)
