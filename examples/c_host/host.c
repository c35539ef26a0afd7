/* The least that a host does, in C99: host MODEL_FOLDER X Y WIDTH HEIGHT < IMAGE.pgm */
#include <stdio.h>
#include <stdlib.h>
#include <tesmark.h>

static int printPoints(const char* folder, const uint8_t* grey, int16_t width, int16_t height,
                       const int32_t faceRect[4]) {
    const uint32_t size = QRAV3_LX_GetSharedMemorySizeEx(folder, 0x7FFF);
    if (size == 0) return statusBadModel;

    /* A block that malloc could not supply is answered with a status. */
    void* shared = malloc(size);
    int status = QRAV3_LX_InitSharedMemoryEx(shared, folder, 0x7FFF);
    void* work = malloc(QRAV3_LX_GetWorkMemorySize(shared));
    if (status == statusOk) status = QRAV3_LX_InitWorkMemory(shared, work);

    int32_t xy[30], support[15];
    if (status == statusOk) {
        status = QRAV3_LX_TesmarkLocate(shared, work, grey, width, height, faceRect, xy, support);
    }
    for (int i = 0; status == statusOk && i < 15; ++i) {
        printf("%d %d %d\n", xy[2 * i], xy[2 * i + 1], support[i]);
    }

    free(work);
    free(shared);
    return status;
}

int main(int argc, char** argv) {
    short width = 0, height = 0;
    if (argc != 6 || scanf("P5 %4hd %4hd 255%*c", &width, &height) != 2 || width < 1 || height < 1) {
        fprintf(stderr, "usage: host MODEL_FOLDER X Y WIDTH HEIGHT < IMAGE.pgm\n");
        return 2;
    }
    const int32_t faceRect[4] = {atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), atoi(argv[5])};
    uint8_t* grey = malloc((size_t)width * height);
    const int complete = grey && fread(grey, width, height, stdin) == (size_t)height;
    const int status = complete ? printPoints(argv[1], grey, width, height, faceRect) : statusBadImage;
    free(grey);
    if (status != statusOk) fprintf(stderr, "status %d\n", status);
    return status != statusOk;
}
