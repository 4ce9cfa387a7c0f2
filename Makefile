# SPDX-License-Identifier: ISC
# The one front door: every capability is a target here, told in HACKING.md. A target first
# installs the Debian packages it lacks (scripts/deps.sh); a build lives in build/PRESET.
PREFIX ?= /usr/local
BUILD := build/default
DEPS := bash scripts/deps.sh
VERSION := $(shell sed -n 's/^  VERSION //p' CMakeLists.txt)
SUITES := test test-clang test-musl sanitize lint test-cross
SCRIPTS := scripts/*.sh tests/rows.sh tests/guest-init tests/*.rows bench/run.sh .ci/run debian/tests/programs debian/tests/library
export ARCH

.PHONY: all build demo $(SUITES) static test-kernel bench install uninstall package dist clean

all: build
# demo, test, install and bench share one build, configured once (ninja configures it again).
build:
	@$(DEPS) build
	@[ -f $(BUILD)/build.ninja ] || cmake --preset default >/dev/null
	cmake --build $(BUILD)

demo: build
	@echo '$$ powlog 2 10'; $(BUILD)/powlog/powlog 2 10
	@echo '$$ powlog 3 4'; $(BUILD)/powlog/powlog 3 4
	@echo '$$ greeter'; $(BUILD)/greeter/greeter
	@echo "$$ printf 'a sample line\\\\n' >sample; echoback 1<sample"; \
	 printf 'a sample line\n' >$(BUILD)/sample; $(BUILD)/echoback/echoback 1<$(BUILD)/sample

# A suite target builds and tests a preset (test: default; test-cross: cross, in build/ARCH),
# after the deps group of its name (test for default and sanitize).
$(SUITES): preset = $(if $(filter test,$@),default,$(@:test-%=%))
$(SUITES): dir = build/$(if $(filter cross,$(preset)),$(ARCH),$(preset))
$(SUITES):
	$(if $(filter cross,$(preset)),$(if $(ARCH),,$(error make test-cross needs ARCH, a Debian architecture: ARCH=armhf)))
	@$(DEPS) $(if $(filter default sanitize,$(preset)),test,$(preset))
	$(if $(filter lint,$@),shellcheck -S warning $(SCRIPTS))
	@[ -f $(dir)/build.ninja ] || cmake --preset $(preset) >/dev/null
	cmake --build $(dir) && ctest --test-dir $(dir) -j$$(nproc) --output-on-failure --no-tests=error $(if $(filter cross,$(preset)),-V)

# Static PIEs against musl for this machine or ARCH, tested, in build/static/conbits-*.tar.gz.
static:
	bash scripts/static.sh $(ARCH)

# The cross build, or with STATIC=1 the static one, under Debian's own kernel for ARCH.
test-kernel:
	$(if $(ARCH),,$(error make test-kernel needs ARCH, a Debian architecture: ARCH=s390x))
	STATIC=$(STATIC) bash scripts/kernel.sh $(ARCH)

bench: build
	bash bench/run.sh

install: build
	bash scripts/install.sh $(BUILD) "$(PREFIX)"

uninstall:
	bash scripts/install.sh --uninstall $(BUILD) "$(PREFIX)"

# dpkg-buildpackage writes beside the source folder: a copy of the tree in build/package
# keeps the packages, .changes and .buildinfo there.
package:
	@$(DEPS) package
	rm -rf build/package && mkdir -p build/package/conbits-$(VERSION)
	tar -c --exclude=./build --exclude=./.git . | tar -x -C build/package/conbits-$(VERSION)
	cd build/package/conbits-$(VERSION) && dpkg-buildpackage -us -uc -b && cd .. && rm -rf conbits-$(VERSION) && ls

# The tracked files of the commit checked out, under one folder, with modes that do not follow
# whoever's umask.
dist:
	$(if $(filter $(CURDIR),$(shell git rev-parse --show-toplevel 2>/dev/null)),,\
	 $(error make dist needs a git clone: the tarball holds the files that git tracks))
	mkdir -p build && git -c tar.umask=0022 archive --format=tar.gz --prefix=conbits-$(VERSION)/ -o build/conbits-$(VERSION).tar.gz HEAD
	@echo build/conbits-$(VERSION).tar.gz

clean:
	rm -rf build
