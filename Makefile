# Thin wrapper over CMake: the two commands users need, and the benchmarks.
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: all bootstrap configure build check demo bench soak clean

all: build

bootstrap:
	@bash scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD)

check: build
	@cd $(BUILD) && ctest --output-on-failure --no-tests=error -j2

demo: build
	@$(BUILD)/src/quillmoor demo $(DEMO_ARGS)

# A game week of 24 roles against the simulated world on a fast clock, played with kept sessions
# and again with one shared session; the report (with the two compared) is printed and kept in
# $(BUILD)/soak-report.txt.
soak: build
	@$(BUILD)/tests/quillmoor-soak tests/longplay/scenarios/week.json --report $(BUILD)/soak-report.txt

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b || exit 1; done

clean:
	@rm -rf $(BUILD)
