# The command that runs a test entry or benchmark smoke on a virtual X display of its own, 1280 x
# 800. Every entry with a display of its own starts with it, never with xvfb-run: xvfb-run starts
# its server without -noreset, and when the last client leaves the server resets and refuses the
# connections opened meanwhile (tools/run-on-xvfb says how its server avoids that).
set(VELMORA_OWN_X_DISPLAY ${PROJECT_SOURCE_DIR}/tools/run-on-xvfb 1280x800)
