/* tesmark: finds up to fifteen named points of a face whose rectangle is already known.
 *
 * The host owns all memory, in two blocks that it sizes, allocates and hands in:
 *
 *   the shared block  holds the models. It is only read once initialised, so one serves every thread.
 *   a work block      holds the scratch of one call and the parameters. Use one for each thread.
 *
 *   uint32_t size = QRAV3_LX_GetSharedMemorySizeEx(folder, 0x7FFF);
 *   if (size == 0) return statusBadModel;
 *   void* shared = malloc(size);
 *   int status = QRAV3_LX_InitSharedMemoryEx(shared, folder, 0x7FFF);
 *   if (status == statusOk) {
 *       void* work = malloc(QRAV3_LX_GetWorkMemorySize(shared));
 *       status = QRAV3_LX_InitWorkMemory(shared, work);
 *       if (status == statusOk)
 *           status = QRAV3_LX_TesmarkLocate(shared, work, pixels, width, height, rect, points, confidence);
 *       free(work);
 *   }
 *   free(shared);    // there is no release call
 *   return status;
 *
 * A block needs no alignment and no particular content, but it points into itself: once initialised it
 * must not be moved or copied. A call needs less than 128 KB of stack.
 *
 * The library starts no thread, takes no lock, prints nothing, throws nothing and holds no heap memory
 * between calls. OpenCV, however, takes a few locks on a process's first locate call and keeps about 1 KB
 * for good, and when the heap fails inside its warp it may lose a small block.
 */
#ifndef TESMARK_H
#define TESMARK_H

#include <stdint.h>

#if !defined(_WIN32)
#define TESMARK_API __attribute__((visibility("default")))
#define TESMARK_CALL
#elif defined(TESMARK_BUILDING_LIBRARY)
#define TESMARK_API __declspec(dllexport)
#define TESMARK_CALL __cdecl
#else
#define TESMARK_API __declspec(dllimport)
#define TESMARK_CALL __cdecl
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The result of every function but the three that give a size. Each function says which it can give. */
typedef enum _eStatus {
    statusOk = 0,
    statusBadModel = -1,       /* the folder, the mask or the estimator file is unusable */
    statusBadShared = -2,      /* no loaded shared block; an unusable point model; a bad parameter index */
    statusBadWork = -3,        /* no work block, or one that was made for fewer points */
    statusBadImage = -4,       /* no image */
    statusBadBuffer = -5,      /* no output buffer */
    statusBufferTooSmall = -6, /* the version does not fit */
    statusBadValue = -7,       /* no parameter value */
    statusBadParamId = -8,     /* not one of _eParamId */
    statusEyesTooClose = -10,  /* the eyes are closer than about a ninth of the face rectangle's width */
    statusFaceTilted = -11,    /* the eye line is tilted by more than 60 degrees */
    statusCornerOutside = -12, /* a mouth or eye corner was detected left of or above the face region */
    statusPointNotFound = -13, /* a point's detector found nothing near its estimate */
    statusBadSize = -14        /* the image or the rectangle cannot be worked on */
} _eStatus;

/* The points. Point i is entry i of the outputs and bit i of a point mask; its name is also that of its
 * model folder. Left and right are as seen in the image. */
typedef enum _ePointIndex {
    leftEye = 0,
    rightEye = 1,
    nose = 2,
    mouthLeftCorner = 3,
    mouthRightCorner = 4,
    mouthCenter = 5,
    leftEyeOutterCorner = 6,
    leftEyeInnerCorner = 7,
    rightEyeInnerCorner = 8,
    rightEyeOutterCorner = 9,
    leftEyeBrow = 10,
    rightEyeBrow = 11,
    chin = 12, /* has no estimate: its position is always (0, 0) */
    mouthUpLip = 13,
    mouthDownLip = 14
} _ePointIndex;

/* The parameters of a work block. They change the support counts, the status and the time that a call
 * takes, but not where the points are. Values are stored and read back unchecked. */
typedef enum _eParamId {
    /* Detector windows whose grey levels have a smaller standard deviation are passed over.
     * The index is ignored. Default 0. */
    paramMinStdDev = 0,
    /* Pixels between detector windows in x (index 0) and y (index 1), for all points but the eyes. Their
     * support counts are multiplied by both steps. A step below 1 acts as 1. Default 2 and 2. */
    paramScanStep = 1,
    /* The most detector stages to run for the point given by the index. More than the model has acts as
     * all; less than 1 finds nothing. Default: all, or 0 for a point that is not loaded. */
    paramStageCount = 2,
    /* A mask of points not to search; they keep their position and get a support count of 0. The eyes'
     * bits are cleared on setting. The index is ignored. Default 0. */
    paramSkipMask = 3,
    /* Stored and read back; nothing depends on it. The index is ignored. Default 0. */
    paramEyeWindowMode = 4
} _eParamId;

/* What QRAV3_LX_TesmarkLocateEx adds, in version 1: 68 floats, 272 bytes. */
typedef struct _sLocateExtension {
    /* 27 landmarks as (x, y) in image pixels: 0-3 brows, 4-9 eye corners and centres from left to right,
     * 10-16 nose, 17-18 mouth corners, 19-22 the mouth's mid line, 23-26 two more pairs at the eyes. */
    float shape[54];
    /* a, b, c, d, tx, ty: the least-squares map from the model's mean shape onto `shape`,
     * x' = a x + b y + tx and y' = c x + d y + ty. */
    float transform[6];
    /* The four corners of the model's face box as (x, y), mapped by `transform`. */
    float box[8];
} _sLocateExtension;

/* Copies the version text and its terminator, 8 bytes in all.
 * statusBadBuffer if the buffer is NULL, statusBufferTooSmall if its size is below 8. */
TESMARK_API int16_t TESMARK_CALL QRAV3_LX_GetVersion(char* versionBuffer, int16_t versionBufferSize);

/* The bytes that a shared block needs for the points of a mask: about 38 MB and the point models.
 * The mask must hold both eyes, bits 0 and 1; 0x7FFF is every point, and higher bits are ignored.
 * The plain form is the eyes alone.
 *
 * 0 if the folder is NULL, empty or too long (450 bytes always fit), if the mask lacks an eye, or if a
 * point's CasInfo.dat is unusable. After a size of 0 there is no block to initialise. The other model
 * files are first looked at by the initialisation. */
TESMARK_API uint32_t TESMARK_CALL QRAV3_LX_GetSharedMemorySize(const char* modelFolder);
TESMARK_API uint32_t TESMARK_CALL QRAV3_LX_GetSharedMemorySizeEx(const char* modelFolder, uint32_t pointMask);

/* Loads and checks the models. `shared` must hold the bytes that the size function gave for the same
 * folder and mask, and the files must not change in between.
 *
 * statusBadShared  `shared` is NULL
 * statusBadModel   the folder is NULL, empty or too long, the mask lacks an eye, or the estimator file is
 *                  missing, short or damaged
 * statusBadShared  a point model is missing, short or damaged, or its path is too long
 *
 * After a failure the other functions refuse the block, and it may be initialised again. */
TESMARK_API int16_t TESMARK_CALL QRAV3_LX_InitSharedMemory(void* shared, const char* modelFolder);
TESMARK_API int16_t TESMARK_CALL QRAV3_LX_InitSharedMemoryEx(void* shared, const char* modelFolder,
                                                             uint32_t pointMask);

/* The bytes that a work block needs: 0.8 MB for the eyes, 4.9 MB for every point.
 * 0 if `shared` is NULL or its initialisation failed. */
TESMARK_API uint32_t TESMARK_CALL QRAV3_LX_GetWorkMemorySize(const void* shared);

/* Prepares a work block of that size, with every parameter at its default. It can be used with this
 * shared block only, and only until that is initialised again.
 *
 * statusBadShared  `shared` is NULL
 * statusBadWork    `work` is NULL
 * statusBadModel   the initialisation of `shared` failed */
TESMARK_API int16_t TESMARK_CALL QRAV3_LX_InitWorkMemory(const void* shared, void* work);

/* Set and read one parameter of an initialised work block that no other call is using.
 *
 * statusBadWork     `work` is NULL
 * statusBadValue    `paramValue` is NULL
 * statusBadParamId  `paramId` is not one of _eParamId
 * statusBadShared   `paramIndex` is out of the parameter's range */
TESMARK_API int16_t TESMARK_CALL QRAV3_LX_SetParameter(void* work, int32_t paramId, int32_t paramIndex,
                                                       const int32_t* paramValue);
TESMARK_API int16_t TESMARK_CALL QRAV3_LX_GetParameter(void* work, int32_t paramId, int32_t paramIndex,
                                                       int32_t* paramValue);

/* Estimates the points of one face, then counts how many detections support each estimate.
 *
 * image       8-bit grey, imageHeight rows of imageWidth bytes without padding
 * faceRect    4 values: x, y, width, height. It should be about square, and may reach outside the image.
 * points      receives 30 values: (x, y) of each point in image pixels; (0, 0) for one not loaded
 * confidence  receives 15 support counts; 0 means that nothing supports the estimate
 *
 * Bad arguments are refused in this order, with nothing written:
 *   statusBadShared  `shared` is NULL or its initialisation failed
 *   statusBadWork    `work` is NULL
 *   statusBadImage   `image` is NULL
 *   statusBadSize    `faceRect` is NULL, or a width or height is below 1
 *   statusBadBuffer  `points` or `confidence` is NULL
 *
 * An implausible face gives statusEyesTooClose, statusFaceTilted, statusCornerOutside or
 * statusPointNotFound; `points` then holds the unconfirmed estimates, and every count is 0. The face
 * region is the square on the rectangle's width, grown by a fifth on every side.
 *
 * statusBadSize also reports a face region that misses the image or does not fit 32-bit coordinates, an
 * image with a side of 32,767 pixels, and a heap that cannot supply the call's few temporaries.
 * statusBadWork also reports a work block that is too small, because it was made for another mask. */
TESMARK_API int16_t TESMARK_CALL QRAV3_LX_TesmarkLocate(const void* shared, void* work, const uint8_t* image,
                                                        int16_t imageWidth, int16_t imageHeight,
                                                        const int32_t* faceRect, int32_t* points,
                                                        int32_t* confidence);

/* The same, with three more outputs that are written only on success. Each may be NULL.
 *
 * extVersion  receives 1
 * extSize     receives 272
 * ext         receives 68 floats, laid out as _sLocateExtension */
TESMARK_API int16_t TESMARK_CALL QRAV3_LX_TesmarkLocateEx(const void* shared, void* work,
                                                          const uint8_t* image, int16_t imageWidth,
                                                          int16_t imageHeight, const int32_t* faceRect,
                                                          int32_t* points, int32_t* confidence,
                                                          uint32_t* extVersion, uint32_t* extSize,
                                                          float* ext);

#ifdef __cplusplus
}
#endif

#endif /* TESMARK_H */
