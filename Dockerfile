# lumo-png-cli in a container: build stage compiles the command line only,
# the final stage holds it with the QtCore/QtGui runtime and nothing else.
FROM debian:12 AS build
COPY . /src
WORKDIR /src
RUN bash scripts/install-deps.sh \
    && cmake -S . -B /build -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMO_BUILD_TESTS=OFF -DLUMO_BUILD_BENCH=OFF \
    && cmake --build /build --target lumo-png-cli

FROM debian:12-slim
RUN apt-get update \
    && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        libqt5core5a libqt5gui5 libpng16-16 libdeflate0 libzopfli1 shared-mime-info \
    && rm -rf /var/lib/apt/lists/*
COPY --from=build /build/bin/lumo-png-cli /usr/local/bin/lumo-png-cli
ENTRYPOINT ["lumo-png-cli"]
CMD ["--help"]
